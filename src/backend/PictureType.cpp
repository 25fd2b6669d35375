/*
 * Compares the leading bytes with two fixed signatures; input shorter than a signature can't match
 * it, so empty input gives nullopt.
 */
#include "PictureType.h"

namespace backend {

std::optional<PictureType> SniffPicture(std::string_view bytes) {
    static constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    static constexpr std::string_view jpeg("\xff\xd8\xff", 3);
    if (bytes.substr(0, png.size()) == png) return PictureType{"image/png", "png"};
    if (bytes.substr(0, jpeg.size()) == jpeg) return PictureType{"image/jpeg", "jpg"};
    return std::nullopt;
}

}  // namespace backend
