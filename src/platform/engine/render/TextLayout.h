#pragma once
// Places a line (or lines) of UTF-8 text as glyph quads, in units where 1 is the font size.

#include <string>
#include <string_view>
#include <vector>

#include "../math/Color.h"
#include "../math/Vector2.h"
#include "GlyphAtlas.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

struct TextStyle {
    float size = 1.0f;  ///< font size in the caller's units (metres for 3D text, canvas units for UI)
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float maxWidth = 0.0f;  ///< wrap lines longer than this (caller's units); 0 never wraps
    /// Shrink the whole text (about its anchor) until its widest line is no wider than this
    /// (caller's units); 0 never shrinks. Applied after wrapping.
    float fitWidth = 0.0f;
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    Vector2 min;  ///< caller's units, y up, the anchor at (0, 0)
    Vector2 max;
    Vector2 uvMin;
    Vector2 uvMax;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Vector2 size;  ///< width and height of the text block
};

std::u32string DecodeUtf8(std::string_view text);
TextLayoutResult LayoutText(GlyphAtlas& atlas, std::string_view text, const TextStyle& style);

}  // namespace engine
