#include "Fingertip.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"

namespace tower {

void Fingertip::Awake() {
    current = GetTransform()->Position();
    previous = current;
}

void Fingertip::FixedUpdate() {
    // Runs before the physics step: the pose now is the one this step's contacts are found at.
    previous = current;
    current = GetTransform()->Position();
}

bool Fingertip::PokeSpent() {
    // A control hidden by its own press tells the finger no exit: it ends the poke by going.
    if (pressed && (!pressed->Enabled() || !pressed->GetGameObject()->ActiveInHierarchy())) pressed.Reset();
    return static_cast<bool>(pressed);
}

void Fingertip::OnTriggerExit(engine::Collider* other) {
    if (pressed == other) pressed.Reset();
}

void Fingertip::OnDisable() { pressed.Reset(); }

}  // namespace tower
