/*
 * Stores and edits an image as one packed byte vector, four bytes per pixel with no padding
 * between rows. The constructor sizes the vector from the clamped width and height, and the other
 * methods derive their offsets from those same fields, so size and pixels must change together.
 */
#include "Picture.h"

#include <algorithm>
#include <cstring>

namespace engine {

Picture::Picture(int w, int h, Color32 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    Fill(fill);
}

Color32 Picture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In a picture 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Picture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    pixels[i] = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
    pixels[i + 3] = c.a;
}

void Picture::Fill(Color32 c) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
}

void Picture::FlipVertically() {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stops at the half so no pair is swapped back; with 5 rows, 0 and 4 then 1 and 3 trade places
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

Picture Picture::Placeholder() { return Picture(8, 8, Color32{255, 0, 255, 255}); }

}  // namespace engine
