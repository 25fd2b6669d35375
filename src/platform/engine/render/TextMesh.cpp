/*
 * Hands the text, its transform and a style filled from the public fields to the draw list on each
 * draw.
 */
#include "TextMesh.h"

namespace engine {

void TextMesh::Draw(DrawList& list, const Camera&) {
    TextStyle style;
    style.size = characterSize;
    style.color = color;
    style.anchor = anchor;
    style.lineSpacing = lineSpacing;
    style.fitWidth = fitWidth;
    list.AddText(GetTransform()->LocalToWorldMatrix(), text, style);
}

}  // namespace engine
