/*
 * Debounces by game time: a press counts only when more than `confirmInterval` seconds have passed
 * since the last accepted one, and a refused press does not extend the wait.
 */
#include "SelectionButton.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"

namespace tower {

bool SelectionButton::AcceptsPresses() const {
    return static_cast<float>(GetTime().time) - triggerTime > confirmInterval && InteractableButton::AcceptsPresses();
}

bool SelectionButton::Press(engine::Transform* /*presser*/) {
    const auto now = static_cast<float>(GetTime().time);
    if (!(now - triggerTime > confirmInterval)) return false;
    // Set before the handlers run, so a press made from inside one is already refused.
    triggerTime = now;
    if (enterSound) engine::AudioSource::PlayClipAtPoint(GetWorld(), enterSound, GetTransform()->Position());
    onButtonDown.Invoke();
    return true;
}

}  // namespace tower
