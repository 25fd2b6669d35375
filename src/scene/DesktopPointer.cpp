/*
 * Turns the desktop mouse into a wand or a carrying hand. Each Update asks EditMode which applies.
 * In play, a left press picks a block by raycast and the scripted right controller is posed at it
 * until release. On the edit page, the press takes a block or the bear, which is then moved
 * directly through its transform. The two ways keep separate state, pointed and sent against
 * carried, and Update winds up one before running the other.
 */
#include "DesktopPointer.h"

#include <string>

#include "EditMode.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/xr/ScriptedHeadset.h"

namespace tower {

namespace {

constexpr float ReachMetres = 10.0f;
constexpr float HoverMetres = 0.002f;

}  // namespace

engine::GameObject* DesktopPointer::BlockAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen,
                                            bool orTarget) {
    engine::PhysicsWorld* physics = world.GetSystem<engine::PhysicsWorld>();
    if (!physics) return nullptr;
    const engine::LayerMask solid = engine::LayerMask::Everything();
    const auto hit = physics->Raycast(camera.ScreenPointToRay(screen), ReachMetres, solid);
    if (!hit || !hit->collider) return nullptr;
    engine::GameObject* object = hit->collider->GetGameObject();
    // The collider hit may belong to a child, so climb to the first ancestor tagged as a piece.
    // The desk has none, so a click there ends in null.
    while (object && object->Tag() != "BlockItem" && !(orTarget && object->Tag() == "Target")) {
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

void DesktopPointer::Drop() {
    // Let go only after a physics step has taken the last move, so the piece falls from there.
    const engine::Ref<engine::GameObject> piece = carried;
    // The callback works from its own Ref, so carried can be cleared at once and Update does not
    // drop the piece twice.
    carried = nullptr;
    AfterFixedStep([piece] {
        if (!piece) return;
        if (auto* collider = piece->GetComponent<engine::Collider>()) collider->SetEnabled(true);
        auto* body = piece->GetComponent<engine::Rigidbody>();
        if (!body) return;
        body->SetIsKinematic(false);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->WakeUp();
    });
}

void DesktopPointer::Carry(const engine::Input& input) {
    if (input.GetMouseButtonDown(engine::MouseButton::Left)) {
        carried = BlockAt(GetWorld(), *camera, input.MousePosition(), true);
        if (!carried) return;
        // Only the yaw is kept: a piece lying tilted is set upright the first time it is moved.
        carriedYaw = carried->GetTransform()->Rotation().eulerAngles().y;
        // Carried without touching anything: a kinematic jump would kick the pieces it lands by.
        if (auto* body = carried->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
        if (auto* collider = carried->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    }
    if (!carried) return;
    if (!input.GetMouseButton(engine::MouseButton::Left)) {
        Drop();
        return;
    }
    if (input.GetKeyDown(engine::KeyCode::R)) carriedYaw += 90.0f;
    engine::PhysicsWorld* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // Hits on other layers, such as the floor's, are passed over. If none qualifies, the piece
    // stays where it was last put.
    const auto hits = physics->RaycastAll(camera->ScreenPointToRay(input.MousePosition()), ReachMetres,
                                          engine::LayerMask::Everything());
    for (const auto& hit : hits) {
        const engine::GameObject* touched = hit.collider ? hit.collider->GetGameObject() : nullptr;
        if (!touched || touched == carried.Get()) continue;
        const std::string& layer = engine::LayerToName(touched->Layer());
        if (layer != "Desk" && layer != "Distructable") continue;
        // Held just above what is under the mouse, so letting go sets it down.
        const engine::Collider* own = carried->GetComponent<engine::Collider>();
        // With extents.y of 0.0125 the piece's centre goes 0.0125 + 0.002 = 0.0145 m above the hit
        // point.
        const float halfHeight = own ? own->GetBounds().extents.y : 0.0f;
        const engine::Vector3 at = hit.point + engine::Vector3::up() * (halfHeight + HoverMetres);
        carried->GetTransform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0.0f, carriedYaw, 0.0f));
        return;
    }
}

void DesktopPointer::Update() {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input || !camera || !headset) return;
    if (EditMode::IsEditing(GetWorld())) {
        if (sent) Rest();
        Carry(*input);
        return;
    }
    // The page can close with the button still down; the piece must get its collider and gravity
    // back before play goes on.
    if (carried) Drop();
    if (input->GetMouseButtonDown(engine::MouseButton::Left)) {
        pointed = BlockAt(GetWorld(), *camera, input->MousePosition());
    }
    // Rest clears pointed, so once a block is gone a button still held does nothing until the next
    // press.
    if (!input->GetMouseButton(engine::MouseButton::Left) || !pointed || pointed->IsDestroyPending()) {
        if (sent) Rest();
        return;
    }
    sent = true;
    // Sent again each frame, so the wand follows a block that is being pushed.
    headset->SetControllerPose(xr::Hand::Right, pointed->GetTransform()->Position(), engine::Quaternion::identity());
}

}  // namespace tower
