#pragma once
// Reading and writing picture files: PNG and JPEG in, PNG out (stb).

#include <filesystem>

#include "../io/Files.h"
#include "../io/Result.h"
#include "Picture.h"

namespace engine {

/// PNG or JPEG bytes to RGBA; an error for anything else or a damaged file.
Result<Picture> DecodePicture(const Bytes& bytes);
Result<Bytes> EncodePng(const Picture& picture);
/// quality 1..100; alpha is dropped.
Result<Bytes> EncodeJpeg(const Picture& picture, int quality = 90);
Result<Picture> LoadPicture(const std::filesystem::path& file);
/// LoadPicture, or the magenta placeholder (and the path in the log) when it fails.
Picture LoadPictureOrPlaceholder(const std::filesystem::path& file);
Status SavePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace engine
