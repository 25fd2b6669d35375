/*
 * Keeps the graphic's enabled flag in step with isOn. Clicks go through SetIsOn, so they notify
 * listeners, while setting the state it already has does nothing.
 */
#include "Toggle.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    ShowGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (Interactable() && IsActiveAndEnabled()) SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
    if (UIElement* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace engine
