/*
 * Judges a collider by its object's tag: "BlockItem" and "Target" count, a null collider does not.
 */
#include "PieceTray.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace tower {

bool PieceTray::IsTriggered(engine::Collider* other) {
    const engine::GameObject* object = other ? other->GetGameObject() : nullptr;
    return object && (object->Tag() == "BlockItem" || object->Tag() == "Target");
}

}  // namespace tower
