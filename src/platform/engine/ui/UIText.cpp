/*
 * Lays out a label by picking an anchor point in its rectangle, handing the text to the draw list
 * there and keeping the measured size for PreferredSize().
 */
#include "UIText.h"

#include "../core/Transform.h"

namespace engine {

void UIText::DrawElement(DrawList& list) {
    const Vector2 lo = LocalMin(), hi = LocalMax();
    // Anchors count row by row from the top left: 5 gives column 2, row 1, so the right edge at
    // mid height.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float x = column == 0 ? lo.x : (column == 1 ? (lo.x + hi.x) * 0.5f : hi.x);
    const float y = row == 0 ? hi.y : (row == 1 ? (lo.y + hi.y) * 0.5f : lo.y);
    TextStyle style;
    style.size = fontSize;
    style.color = DrawColor();
    style.anchor = alignment;
    style.maxWidth = wrap && !shrinkToFit ? hi.x - lo.x : 0.0f;
    style.fitWidth = shrinkToFit ? hi.x - lo.x : 0.0f;
    style.lineSpacing = lineSpacing;
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix() * Matrix4x4::Translate({x, y, 0});
    preferredSize = list.AddText(m, text, style).size;
}

}  // namespace engine
