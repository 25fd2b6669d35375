#include "Canvas.h"

#include "../core/GameObject.h"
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

}  // namespace engine
