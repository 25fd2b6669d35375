#pragma once
// Rasterised glyphs packed into one texture (white, coverage in alpha), added as text needs them.

#include <memory>
#include <unordered_map>

#include "../math/Vector2.h"
#include "Font.h"
#include "Texture.h"

namespace engine {

class GlyphAtlas {
public:
    struct Glyph {
        Vector2 uvMin;
        Vector2 uvMax;
        Vector2 offset;  ///< bottom-left of the quad from the pen, pixels, y up
        Vector2 size;    ///< pixels
        float advance = 0.0f;
        bool visible = false;
    };

    explicit GlyphAtlas(std::shared_ptr<const Font> font, int atlasSize = 2048);

    const Glyph& Get(char32_t codepoint);
    const Font& GetFont() const { return *font; }
    /// The atlas texture, brought up to date with every glyph added so far.
    const std::shared_ptr<Texture>& GetTexture();

private:
    std::shared_ptr<const Font> font;
    int atlasSize;
    Picture pixels;
    std::shared_ptr<Texture> texture;
    bool dirty = false;
    std::unordered_map<char32_t, Glyph> glyphs;
    int penX = 3;
    int penY = 3;
    int rowHeight = 0;
};

}  // namespace engine
