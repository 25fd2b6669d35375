#include "Fingertip.h"

#include <algorithm>

#include "InteractableButton.h"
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

void Fingertip::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->GetComponent<InteractableButton>()) return;
    if (std::find(touching.begin(), touching.end(), other) == touching.end()) touching.emplace_back(other);
}

void Fingertip::OnTriggerExit(engine::Collider* other) {
    std::erase_if(touching, [other](const engine::Ref<engine::Collider>& c) { return !c || c.Get() == other; });
    if (touching.empty()) spent = false;
}

void Fingertip::OnDisable() {
    touching.clear();
    spent = false;
}

}  // namespace tower
