/*
 * Holds colours as floats for arithmetic and as bytes for pictures. The float operators do not
 * clamp, so sums may leave 0..1 until Color32::From brings them back into range.
 */
#pragma once
// Linear RGBA colour, each channel 0..1; Color32 for 8-bit pictures.

#include <cstdint>

#include "Mathf.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    static Color Lerp(Color x, Color y, float t) {
        // Clamped, so t outside 0..1 gives one of the end colours and never goes beyond them.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha is scaled along with the rest: white times 0.5 has alpha 0.5. To dim a colour only,
    // restore alpha afterwards.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c) {
        // Clamps before scaling, since a value above 1 would not fit in a byte: 1.5 becomes 255,
        // and 0.2 becomes 51.
        auto to8 = [](float v) { return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
        return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
    // Divides by 255 rather than 256 so that a full byte maps to exactly 1; 51 gives 0.2.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

}  // namespace engine
