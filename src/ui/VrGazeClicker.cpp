/*
 * One float is the whole state: entering sets it to 0, Update adds frame time, and a negative
 * value means idle.
 */
#include "VrGazeClicker.h"

#include "platform/engine/core/Time.h"

namespace tower {

void VrGazeClicker::OnPointerEnter(const engine::PointerEventData&) { timer = 0.0f; }
void VrGazeClicker::OnPointerExit(const engine::PointerEventData&) { timer = -1.0f; }
void VrGazeClicker::OnPointerClick(const engine::PointerEventData&) { ExecuteAction(); }

void VrGazeClicker::Update() {
    if (timer < 0.0f) return;
    timer += GetTime().deltaTime;
    if (timer >= activationTime) ExecuteAction();
}

void VrGazeClicker::ExecuteAction() {
    onAction.Invoke();
    // Going idle after a click also stops the dwell from firing.
    timer = -1.0f;
}

}  // namespace tower
