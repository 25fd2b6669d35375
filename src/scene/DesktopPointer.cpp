#include "DesktopPointer.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/xr/ScriptedHeadset.h"

namespace tower {

namespace {

constexpr float ReachMetres = 10.0f;

}  // namespace

engine::GameObject* DesktopPointer::BlockAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen) {
    engine::PhysicsWorld* physics = world.GetSystem<engine::PhysicsWorld>();
    if (!physics) return nullptr;
    const engine::LayerMask solid = engine::LayerMask::Everything();
    const auto hit = physics->Raycast(camera.ScreenPointToRay(screen), ReachMetres, solid);
    if (!hit || !hit->collider) return nullptr;
    engine::GameObject* object = hit->collider->GetGameObject();
    while (object && object->Tag() != "BlockItem") {
        const engine::Transform* parent = object->GetTransform()->Parent();
        object = parent ? parent->GetGameObject() : nullptr;
    }
    return object;
}

void DesktopPointer::Rest() {
    pointed = nullptr;
    sent = false;
    if (headset) headset->SetControllerPose(xr::Hand::Right, RestPosition, engine::Quaternion::identity());
}

void DesktopPointer::Update() {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input || !camera || !headset) return;
    if (input->GetMouseButtonDown(engine::MouseButton::Left)) {
        pointed = BlockAt(GetWorld(), *camera, input->MousePosition());
    }
    if (!input->GetMouseButton(engine::MouseButton::Left) || !pointed || pointed->IsDestroyPending()) {
        if (sent) Rest();
        return;
    }
    sent = true;
    headset->SetControllerPose(xr::Hand::Right, pointed->GetTransform()->Position(), engine::Quaternion::identity());
}

}  // namespace tower
