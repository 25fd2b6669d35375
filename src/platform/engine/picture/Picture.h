#pragma once
// An 8-bit RGBA image in memory, rows from the top down (as picture files store them).

#include <cstdint>
#include <vector>

#include "../math/Color.h"

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, RGBA, top row first

    Picture() = default;
    Picture(int w, int h, Color32 fill = {0, 0, 0, 0});

    bool Empty() const { return width <= 0 || height <= 0; }
    /// (0, 0) is the top-left pixel; out-of-range reads give transparent black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);
    /// Swaps rows top to bottom (GL read-back comes bottom row first).
    void FlipVertically();

    /// What stands in for a picture that could not be loaded: a small magenta square.
    static Picture Placeholder();
};

}  // namespace engine
