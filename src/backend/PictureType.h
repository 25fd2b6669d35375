#pragma once
// Which picture a file is, judged by its first bytes alone.

#include <optional>
#include <string_view>

namespace backend {

struct PictureType {
    std::string_view contentType;  ///< "image/png" or "image/jpeg"
    std::string_view extension;    ///< "png" or "jpg"
};

/// PNG or JPEG by signature; nullopt for anything else.
std::optional<PictureType> SniffPicture(std::string_view bytes);

}  // namespace backend
