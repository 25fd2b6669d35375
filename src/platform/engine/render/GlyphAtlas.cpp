/*
 * Rasterises glyphs on first use and packs them into one texture, left to right in rows. Get()
 * draws into the picture in memory and marks it dirty; GetTexture() uploads it when needed, so
 * many new glyphs cost one upload. Call GetTexture() after the Get() calls whose glyphs are to be
 * drawn.
 */
#include "GlyphAtlas.h"

#include "../log/Log.h"

namespace engine {
namespace {

constexpr int Padding = 3;  // pixels between glyphs, so smaller mip levels do not bleed

}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font_, int atlasSize_)
    : font(std::move(font_)), atlasSize(atlasSize_), pixels(atlasSize_, atlasSize_, Color32{255, 255, 255, 0}),
      texture(Texture::FromPicture(pixels)) {}

// The reference points into the cache and holds only until a later call clears a full atlas.
const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codepoint) {
    if (const auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
    const GlyphBitmap bitmap = font->Render(codepoint);
    Glyph glyph;
    glyph.advance = bitmap.advance;
    // Blank characters and glyphs too big for the atlas are cached with just their advance.
    if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width + 4 < atlasSize && bitmap.height + 4 < atlasSize) {
        // With a 512 atlas, penX 480 and width 30 reach 513, so a new row starts below the tallest
        // glyph of this one.
        if (penX + bitmap.width + Padding > atlasSize) {
            penX = Padding;
            penY += rowHeight + Padding;
            rowHeight = 0;
        }
        if (penY + bitmap.height + Padding > atlasSize) {
            LogWarning("GlyphAtlas::Get(): atlas full, starting over");
            glyphs.clear();
            pixels.Fill(Color32{255, 255, 255, 0});
            penX = penY = Padding;
            rowHeight = 0;
        }
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                const auto a = bitmap.coverage[static_cast<size_t>(y * bitmap.width + x)];
                // White with coverage as alpha lets the vertex colour tint the text.
                pixels.SetPixel(penX + x, penY + y, Color32{255, 255, 255, a});
            }
        }
        const float s = static_cast<float>(atlasSize);
        // Picture rows run top-down; texture v runs bottom-up.
        glyph.uvMin = {static_cast<float>(penX) / s, 1.0f - static_cast<float>(penY + bitmap.height) / s};
        // In a 512 atlas, a glyph 29 high at penY 3 spans v from 0.9375 to about 0.994.
        glyph.uvMax = {static_cast<float>(penX + bitmap.width) / s, 1.0f - static_cast<float>(penY) / s};
        // Lower-left corner relative to the pen on the baseline: bearingY 30 and height 40 give
        // -10, a descender.
        glyph.offset = {static_cast<float>(bitmap.bearingX), static_cast<float>(bitmap.bearingY - bitmap.height)};
        glyph.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
        glyph.visible = true;
        penX += bitmap.width + Padding;
        if (bitmap.height > rowHeight) rowHeight = bitmap.height;
        dirty = true;
    }
    return glyphs.emplace(codepoint, glyph).first->second;
}

const std::shared_ptr<Texture>& GlyphAtlas::GetTexture() {
    if (dirty) {
        texture->SetPicture(pixels);
        dirty = false;
    }
    return texture;
}

}  // namespace engine
