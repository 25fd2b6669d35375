/*
 * Turns a fingertip entering the trigger into a press, with sound first and listeners after.
 */
#include "SelectionButton.h"

#include "Fingertips.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"

namespace tower {

void SelectionButton::OnTriggerEnter(engine::Collider* other) {
    if (!other || !IsFingertip(other->GetGameObject()->Name())) return;
    const auto now = static_cast<float>(GetTime().time);
    // Rejected touches do not restart the interval. As triggerTime starts at 0, touches in the
    // first 0.3 s of game time are ignored too.
    if (!(now - triggerTime > confirmInterval)) return;
    triggerTime = now;
    if (enterSound) engine::AudioSource::PlayClipAtPoint(GetWorld(), enterSound, GetTransform()->Position());
    onButtonDown.Invoke();
}

}  // namespace tower
