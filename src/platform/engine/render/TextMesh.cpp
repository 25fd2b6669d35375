/*
 * Copies the component's public fields into a fresh TextStyle on each Draw, so edits apply the
 * next time it is drawn.
 */
#include "TextMesh.h"

namespace engine {

void TextMesh::Draw(DrawList& list, const Camera&) {
    TextStyle style;
    style.size = characterSize;
    style.color = color;
    style.anchor = anchor;
    style.lineSpacing = lineSpacing;
    list.AddText(GetTransform()->LocalToWorldMatrix(), text, style);
}

}  // namespace engine
