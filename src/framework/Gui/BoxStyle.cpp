/*
 * Measures text at the style's font size and adds the padding: 40 by 12 pixels becomes 52 by 20
 * with the default padding.
 */
#include "BoxStyle.h"

#include "platform/engine/render/GlyphAtlas.h"

namespace TelvarEngine {

engine::Vector2 BoxStyle::CalcSize(engine::GlyphAtlas& atlas, std::string_view text) const {
    engine::TextStyle textStyle;
    textStyle.size = static_cast<float>(fontSize);
    const engine::Vector2 textSize = engine::LayoutText(atlas, text, textStyle).size;
    return {textSize.x + static_cast<float>(padding.left + padding.right),
            textSize.y + static_cast<float>(padding.top + padding.bottom)};
}

}  // namespace TelvarEngine
