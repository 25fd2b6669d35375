/*
 * Funnels trigger and collision callbacks into one Enter and one Exit, which keep a list of
 * transforms and fire an event when it changes. The list is edited before its event fires, so a
 * listener already sees the new contents.
 */
#include "Container.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"

namespace tower {

void Container::Enter(engine::Collider* other) {
    engine::Transform* transform = other->GetTransform();
    // The transform is the key, so a second collider on a listed object adds nothing and fires no
    // event.
    if (!IsTriggered(other) || std::find(objects.begin(), objects.end(), transform) != objects.end()) return;
    objects.push_back(transform);
    onEnter.Invoke(other);
}

void Container::Exit(engine::Collider* other) {
    // IsTriggered is not asked here: what was listed leaves even if the subclass would no longer
    // accept it.
    const auto it = std::find(objects.begin(), objects.end(), other->GetTransform());
    if (it == objects.end()) return;
    objects.erase(it);
    onExit.Invoke(other);
}

void Container::OnTriggerEnter(engine::Collider* other) {
    engine::LogDebug("OnTriggerEnter:{0}", other->Name());
    Enter(other);
}

void Container::OnTriggerExit(engine::Collider* other) {
    engine::LogDebug("OnTriggerExit:{0}", other->Name());
    Exit(other);
}

void Container::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    engine::LogDebug("OnCollisionEnter:{0}", collision.collider->Name());
    Enter(collision.collider);
}

void Container::OnCollisionExit(const engine::Collision& collision) {
    if (!collision.collider) return;
    engine::LogDebug("OnCollisionExit:{0}", collision.collider->Name());
    Exit(collision.collider);
}

}  // namespace tower
