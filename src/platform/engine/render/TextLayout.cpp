/*
 * Turns UTF-8 text into positioned glyph quads around an anchor at the origin. Text is decoded,
 * split into lines and optionally wrapped, then measured, optionally shrunk, and placed. Measuring
 * has to finish before placing, since alignment needs each line's width and the block's height.
 */
#include "TextLayout.h"

#include <algorithm>

#include "LineBreaking.h"

namespace engine {

// Folds six bits per continuation byte into the lead byte's bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
// Malformed input never fails; it yields U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        bool valid = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so decoding resumes at the very next one; a lone E2 82
            // gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayoutResult LayoutText(GlyphAtlas& atlas, std::string_view text, const TextStyle& style) {
    const Font& font = atlas.GetFont();
    // Converts the atlas font's pixel units to the caller's: size 0.5 with a 64-pixel font gives
    // 1/128.
    float scale = style.size / static_cast<float>(font.PixelSize());
    const std::u32string chars = DecodeUtf8(text);

    // Break into lines: explicit newlines, then wrapping where the line-breaking rules allow.
    std::vector<std::u32string> lines(1);
    for (char32_t c : chars) {
        // Carriage returns are dropped, so CRLF breaks a line once. A trailing newline adds an
        // empty line.
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    if (style.maxWidth > 0.0f) {
        const auto advance = [&](char32_t c) { return atlas.Get(c).advance * scale; };
        std::vector<std::u32string> wrapped;
        for (const auto& line : lines) {
            for (auto& piece : WrapLine(line, style.maxWidth, advance)) wrapped.push_back(std::move(piece));
        }
        lines = std::move(wrapped);
    }

    TextLayoutResult out;
    std::vector<float> widths;
    for (const auto& line : lines) {
        float w = 0.0f;
        for (char32_t c : line) w += atlas.Get(c).advance * scale;
        widths.push_back(w);
        out.size.x = std::max(out.size.x, w);
    }
    // Widths and scale shrink together, keeping the line breaks: a block 8 wide with fitWidth 6 is
    // scaled by 0.75. This must precede the line height and ascender below, which use the final
    // scale.
    if (style.fitWidth > 0.0f && out.size.x > style.fitWidth) {
        const float shrink = style.fitWidth / out.size.x;
        scale *= shrink;
        for (float& w : widths) w *= shrink;
        out.size.x = style.fitWidth;
    }
    const float lineHeight = font.LineHeight() * scale * style.lineSpacing;
    const float ascender = font.Ascender() * scale;
    out.size.y = lineHeight * static_cast<float>(lines.size());

    // Relies on TextAnchor's declaration order, three per row: MiddleRight is 5, giving column 2
    // and row 1.
    const int column = static_cast<int>(style.anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(style.anchor) / 3;     // 0 upper, 1 middle, 2 lower
    // With y up, a middle-anchored block 2 high starts at 1 and ends at -1.
    const float top = row == 0 ? 0.0f : (row == 1 ? out.size.y * 0.5f : out.size.y);
    for (size_t l = 0; l < lines.size(); ++l) {
        const float lineWidth = widths[l];
        float penX = column == 0 ? 0.0f : (column == 1 ? -lineWidth * 0.5f : -lineWidth);
        const float baseline = top - ascender - lineHeight * static_cast<float>(l);
        for (char32_t c : lines[l]) {
            const GlyphAtlas::Glyph& g = atlas.Get(c);
            if (g.visible) {
                PlacedGlyph p;
                p.min = {penX + g.offset.x * scale, baseline + g.offset.y * scale};
                p.max = {p.min.x + g.size.x * scale, p.min.y + g.size.y * scale};
                p.uvMin = g.uvMin;
                p.uvMax = g.uvMax;
                out.glyphs.push_back(p);
            }
            // Invisible glyphs such as spaces get no quad but still move the pen.
            penX += g.advance * scale;
        }
    }
    return out;
}

}  // namespace engine
