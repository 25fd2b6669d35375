#pragma once
// How a screen box and its text look: font, alignment, the frame's border and the padding
// around the text, colours. SkinBox() is the default box of the screen overlay.

#include <string_view>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/render/TextLayout.h"

namespace engine {
class GlyphAtlas;
}

namespace TelvarEngine {

struct RectOffset {
    int left = 0;    ///< pixels
    int right = 0;
    int top = 0;
    int bottom = 0;
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct BoxStyle {
    /// The overlay font has one weight; other styles draw as normal.
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 12;  ///< pixels
    engine::TextAnchor alignment = engine::TextAnchor::UpperCenter;
    /// Corner region of the box's frame, pixels; the drawn outline is a third of it.
    RectOffset border{6, 6, 6, 6};
    RectOffset padding{6, 6, 4, 4};   ///< between the box's edge and its text, pixels
    engine::Color textColor{0.9f, 0.9f, 0.9f, 1.0f};
    engine::Color background{0.10f, 0.10f, 0.12f, 0.82f};
    engine::Color frame{0.42f, 0.42f, 0.46f, 0.90f};

    static BoxStyle SkinBox() { return {}; }

    /// Size of the box that holds `text` on one line: the text plus the padding (pixels).
    engine::Vector2 CalcSize(engine::GlyphAtlas& atlas, std::string_view text) const;
};

}  // namespace TelvarEngine
