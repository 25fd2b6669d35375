/*
 * Keeps three flags, interactable, hovered and pressed, and turns them into one tint on the target
 * graphic. Pointer and state calls change a flag, then call UpdateTint, which picks the colour
 * afresh.
 */
#include "Selectable.h"

#include "../core/GameObject.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<UIElement>();
    UpdateTint();
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!interactable) pressed = false;
    UpdateTint();
}

// Pointer events skip disabled components, so the exit or up that would clear these flags may not
// arrive.
void Selectable::OnDisable() {
    hovered = pressed = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered = true;
    UpdateTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered = false;
    UpdateTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (interactable) pressed = true;
    UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed = false;
    UpdateTint();
}

// Disabled wins over pressed, and pressed over hovered.
void Selectable::UpdateTint() {
    UIElement* graphic = targetGraphic.Get();
    if (!graphic) return;
    if (!interactable) {
        graphic->tint = disabledColor;
    } else if (pressed) {
        graphic->tint = pressedColor;
    } else if (hovered) {
        graphic->tint = highlightedColor;
    } else {
        graphic->tint = normalColor;
    }
}

}  // namespace engine
