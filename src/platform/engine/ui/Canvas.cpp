/*
 * Walks the enabled elements that belong to this canvas, either to draw them or to find the middle
 * of the box around them for sorting.
 */
#include "Canvas.h"

#include "../core/GameObject.h"
#include "../math/Bounds.h"
#include "UIElement.h"

namespace engine {

void Canvas::Draw(DrawList& list, const Camera&) {
    for (UIElement* element : GetComponentsInChildren<UIElement>()) {
        if (!element->Enabled()) continue;
        // A nested canvas draws its own elements.
        if (element->GetCanvas() != this) continue;
        element->DrawElement(list);
    }
}

Vector3 Canvas::SortPosition() const {
    bool any = false;
    Bounds bounds;
    for (const UIElement* element : GetComponentsInChildren<UIElement>()) {
        if (!element->Enabled() || element->GetCanvas() != this) continue;
        Vector3 corners[4];
        element->WorldCorners(corners);
        for (const Vector3& c : corners) {
            if (!any) {
                // Start at the first corner, not the origin: corners from x = 2 to 4 centre on 3,
                // but with the origin included they would centre on 2.
                bounds = Bounds(c, Vector3::zero());
                any = true;
            } else {
                bounds.Encapsulate(c);
            }
        }
    }
    return any ? bounds.center : GetTransform()->Position();
}

}  // namespace engine
