/*
 * Runs the onClick listeners if the button is still interactable and enabled on release.
 */
#include "Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (Interactable() && IsActiveAndEnabled()) onClick.Invoke();
}

}  // namespace engine
