/*
 * Converts between encoded image bytes and Picture through stb, and adds file loading and saving
 * on top. Loading reads the whole file, then decodes it; saving encodes in memory, then writes.
 * Failures travel up as Result or Status with the file's path added on the way, except in
 * LoadPictureOrPlaceholder(), which logs the error and returns a usable picture.
 */
#include "PictureCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <memory>

#include "../log/Log.h"

namespace engine {

Result<Picture> DecodePicture(const Bytes& bytes) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        return Result<Picture>::Failure("DecodePicture(): no picture data");
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, which is why channels is not
    // used afterwards. The deleter frees stb's buffer on every way out.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> data(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4), &stbi_image_free);
    if (!data) {
        return Result<Picture>::Failure(fmt::format("DecodePicture(): {0}", stbi_failure_reason()));
    }
    Picture picture(w, h);
    std::memcpy(picture.pixels.data(), data.get(), picture.pixels.size());
    return picture;
}

Result<Bytes> EncodePng(const Picture& picture) {
    // The encoder reads width * height * 4 bytes without knowing the vector's size, and the fields
    // are public, so the two are compared first.
    if (picture.Empty() || picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        return Result<Bytes>::Failure("EncodePng(): empty or malformed picture");
    }
    Bytes out;
    // stb may deliver the output in several pieces, so each call appends to the Bytes passed as
    // context.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &out, picture.width, picture.height, 4, picture.pixels.data(),
                                picture.width * 4)) {
        return Result<Bytes>::Failure("EncodePng(): encoder failed");
    }
    return out;
}

Result<Bytes> EncodeJpeg(const Picture& picture, int quality) {
    if (picture.Empty() || picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        return Result<Bytes>::Failure("EncodeJpeg(): empty or malformed picture");
    }
    Bytes out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    // Brings quality into 1..100: 0 becomes 1 and 250 becomes 100.
    const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    if (!stbi_write_jpg_to_func(append, &out, picture.width, picture.height, 4, picture.pixels.data(), q)) {
        return Result<Bytes>::Failure("EncodeJpeg(): encoder failed");
    }
    return out;
}

Result<Picture> LoadPicture(const std::filesystem::path& file) {
    auto bytes = ReadFileBytes(file);
    if (!bytes) return Result<Picture>::Failure(fmt::format("LoadPicture(): cannot read {0}", file.string()));
    auto picture = DecodePicture(*bytes);
    if (!picture) {
        return Result<Picture>::Failure(fmt::format("LoadPicture(): {0} is not a picture ({1})", file.string(),
                                                    picture.error()));
    }
    return picture;
}

Picture LoadPictureOrPlaceholder(const std::filesystem::path& file) {
    auto picture = LoadPicture(file);
    if (picture) return std::move(picture).value();
    LogWarning(picture.error());
    return Picture::Placeholder();
}

Status SavePng(const Picture& picture, const std::filesystem::path& file) {
    // Encoding comes before any file access, so a picture that cannot be encoded leaves an
    // existing file as it was.
    auto png = EncodePng(picture);
    if (!png) return Status::Failure(png.error());
    auto written = WriteFileAtomic(file, *png);
    if (!written) return Status::Failure(fmt::format("SavePng(): cannot write {0}: {1}", file.string(), written.error()));
    return {};
}

}  // namespace engine
