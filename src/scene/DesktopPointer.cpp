/*
 * Turns the mouse into play: each frame Update lets sliders and buttons see a left click before
 * blocks do, and a click they take goes no further. Every pick is a ray cast from the camera
 * through the mouse's screen point. While a level is being edited, a click lifts a piece and moves
 * its transform directly; otherwise it puts the right controller's pose at the clicked block's
 * position. The two modes exclude each other, so a change of mode first ends what the other began:
 * the wand goes to rest, or the carried piece is let go.
 */
#include "DesktopPointer.h"

#include <cmath>
#include <string>

#include "EditMode.h"
#include "game/GameModel.h"
#include "game/TurnMgr.h"
#include "interaction/InteractableButton.h"
#include "interaction/Outline.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/rooms/Client.h"
#include "ui/VolumeSlider.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/Time.h"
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
constexpr double MinimumReachSeconds = 0.3;

}  // namespace

// Only the ray's first hit counts, so a block behind another collider is not found. The collider
// may belong to a child object, so the walk climbs the parents until a tag matches and ends with
// null when none does.
engine::GameObject* DesktopPointer::BlockAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen,
                                            bool orTarget) {
    engine::PhysicsWorld* physics = world.GetSystem<engine::PhysicsWorld>();
    if (!physics) return nullptr;
    const engine::LayerMask solid = engine::LayerMask::Everything();
    const auto hit = physics->Raycast(camera.ScreenPointToRay(screen), ReachMetres, solid);
    if (!hit || !hit->collider) return nullptr;
    engine::GameObject* object = hit->collider->GetGameObject();
    while (object && object->Tag() != "BlockItem" && !(orTarget && object->Tag() == "Target")) {
        const engine::Transform* parent = object->GetTransform()->Parent();
        object = parent ? parent->GetGameObject() : nullptr;
    }
    return object;
}

namespace {

/// The nearest `T` whose trigger volume the ray through `screen` passes. Controls are trigger
/// volumes on the "Button" layer, so that fingertips pass into them.
template <class T>
T* ControlOfTypeAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen, float reach) {
    engine::PhysicsWorld* physics = world.GetSystem<engine::PhysicsWorld>();
    if (!physics) return nullptr;
    const auto hits = physics->RaycastAll(camera.ScreenPointToRay(screen), reach, engine::LayerMask::GetMask({"Button"}), true);
    // The first hit with a T on its object or above it wins, so "nearest" rests on RaycastAll
    // giving its hits in order of distance. Hits without one are passed over and do not block the
    // ray.
    for (const auto& hit : hits) {
        engine::GameObject* object = hit.collider ? hit.collider->GetGameObject() : nullptr;
        if (T* control = object ? object->GetComponentInParent<T>() : nullptr) return control;
    }
    return nullptr;
}

}  // namespace

InteractableButton* DesktopPointer::ControlAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen) {
    return ControlOfTypeAt<InteractableButton>(world, camera, screen, ReachMetres);
}

VolumeSlider* DesktopPointer::SliderAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen) {
    return ControlOfTypeAt<VolumeSlider>(world, camera, screen, ReachMetres);
}

// A drag starts only on the frame of the press; later frames need just the held button, so the
// mouse may leave the track without losing the knob. It ends on release or when the slider is
// disabled.
bool DesktopPointer::DragSlider(const engine::Input& input) {
    if (input.GetMouseButtonDown(engine::MouseButton::Left)) {
        dragged = SliderAt(GetWorld(), *camera, input.MousePosition());
    }
    if (!dragged || !dragged->IsActiveAndEnabled() || !input.GetMouseButton(engine::MouseButton::Left)) {
        dragged = nullptr;
        return false;
    }
    // Where the mouse's ray meets the slider's face.
    const engine::Ray ray = camera->ScreenPointToRay(input.MousePosition());
    const engine::Transform& face = *dragged->GetTransform();
    const engine::Vector3 normal = face.Forward();
    const float along = engine::Vector3::Dot(ray.direction, normal);
    // A ray nearly parallel to the face has no usable meeting point and would divide by almost
    // zero. The knob then stays where it is, but the drag goes on. For example, a face 2 m ahead
    // with along = 0.8 is met at 2 / 0.8 = 2.5 m.
    if (std::abs(along) > 1e-4f) {
        const float distance = engine::Vector3::Dot(face.Position() - ray.origin, normal) / along;
        // A negative distance means the face's plane is met behind the camera.
        if (distance > 0.0f) dragged->DragTo(ray.GetPoint(distance));
    }
    return true;
}

bool DesktopPointer::PointAtControls(const engine::Input& input) {
    InteractableButton* control = ControlAt(GetWorld(), *camera, input.MousePosition());
    // A control that refuses presses is not lit, yet it still takes the click below, so the click
    // cannot reach a block behind it.
    InteractableButton* lit = control && control->AcceptsPresses() ? control : nullptr;
    if (lit != pointedControl.Get()) {
        if (pointedControl) pointedControl->SetPointedAt(false);
        pointedControl = lit;
        if (lit) lit->SetPointedAt(true);
    }
    if (!control || !input.GetMouseButtonDown(engine::MouseButton::Left)) return false;
    if (control->Press(nullptr)) ++presses;
    return true;
}

namespace {

const engine::Color OutlineGlow{0.55f, 0.45f, 0.1f, 1.0f};

// Prepares a block the first time it is outlined: the component is added and the glow colour set
// once, and later calls find them in place. Null when the block has no mesh renderer.
Outline* OutlineOf(engine::GameObject& block) {
    auto* renderer = block.GetComponentInChildren<engine::MeshRenderer>();
    if (!renderer) return nullptr;
    engine::GameObject& shown = *renderer->GetGameObject();
    auto* outline = shown.GetComponent<Outline>();
    if (!outline) {
        renderer->GetMaterial()->SetColor("_EmissionColor", OutlineGlow);
        outline = shown.AddComponent<Outline>();
    }
    return outline;
}

bool IsMyTurn(const engine::World& world) {
    const GameModel* model = GameModel::Instance(world);
    const TurnMgr* turns = TurnMgr::Instance(world);
    const rooms::Client* client = rooms::Client::Of(world);
    return model && model->IsPlaying() && turns && client && turns->ShouldPlay(client->LocalPlayer());
}

}  // namespace

// The outline changes only when the block under the mouse does. Once the turn ends, the block
// counts as null, which removes the last outline.
void DesktopPointer::OutlineBlockUnder(const engine::Input& input) {
    engine::GameObject* block = IsMyTurn(GetWorld()) ? BlockAt(GetWorld(), *camera, input.MousePosition()) : nullptr;
    if (block && block->IsDestroyPending()) block = nullptr;
    if (block == outlined.Get()) return;
    if (outlined) {
        if (Outline* old = OutlineOf(*outlined)) old->UndoHighlight();
    }
    outlined = block;
    if (!block) return;
    if (Outline* outline = OutlineOf(*block)) outline->HighLight();
}

void DesktopPointer::Rest() {
    pointed = nullptr;
    sent = false;
    if (headset) headset->SetControllerPose(xr::Hand::Right, RestPosition, engine::Quaternion::identity());
}

void DesktopPointer::Drop() {
    // Let go only after a physics step has taken the last move, so the piece falls from there.
    const engine::Ref<engine::GameObject> piece = carried;
    // Cleared at once, so the next frame no longer moves the piece; the callback works on its own
    // reference and checks it, since the piece may be gone by then.
    carried = nullptr;
    AfterFixedStep([piece] {
        if (!piece) return;
        if (auto* collider = piece->GetComponent<engine::Collider>()) collider->SetEnabled(true);
        auto* body = piece->GetComponent<engine::Rigidbody>();
        if (!body) return;
        body->SetIsKinematic(false);
        // Zero velocities make the piece fall from rest instead of being thrown by the carrying.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->WakeUp();
    });
}

// Picks up, follows and lets go in one pass, so a press already moves the piece in its own frame.
// Turning adds 90 degrees to the yaw kept from the pick-up; pitch and roll are set to zero, so a
// tilted piece stands upright once moved.
void DesktopPointer::Carry(const engine::Input& input, bool clickTaken) {
    if (input.GetMouseButtonDown(engine::MouseButton::Left) && !clickTaken) {
        carried = BlockAt(GetWorld(), *camera, input.MousePosition(), true);
        if (!carried) return;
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
    const auto hits = physics->RaycastAll(camera->ScreenPointToRay(input.MousePosition()), ReachMetres,
                                          engine::LayerMask::Everything());
    for (const auto& hit : hits) {
        const engine::GameObject* touched = hit.collider ? hit.collider->GetGameObject() : nullptr;
        // The piece must not count as its own ground, or it would climb on itself frame after
        // frame.
        if (!touched || touched == carried.Get()) continue;
        const std::string& layer = engine::LayerToName(touched->Layer());
        // Only these two layers can carry a piece. When the ray meets neither, the piece stays at
        // its last place.
        if (layer != "Desk" && layer != "Distructable") continue;
        // Held just above what is under the mouse, so letting go sets it down.
        const engine::Collider* own = carried->GetComponent<engine::Collider>();
        const float halfHeight = own ? own->GetBounds().extents.y : 0.0f;
        const engine::Vector3 at = hit.point + engine::Vector3::up() * (halfHeight + HoverMetres);
        carried->GetTransform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0.0f, carriedYaw, 0.0f));
        return;
    }
}

void DesktopPointer::Update() {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input || !camera || !headset) return;
    // A click on a control is the control's alone: it takes no block and carries no piece.
    const bool onSlider = DragSlider(*input);
    // PointAtControls stands first so that it runs even during a slider's drag; the other way
    // round, || would skip it and leave the lit control out of date.
    const bool clickTaken = PointAtControls(*input) || onSlider;
    if (EditMode::IsEditing(GetWorld())) {
        if (sent) Rest();
        Carry(*input, clickTaken);
        return;
    }
    // Editing may end with the button still down. Without this the piece would stay kinematic with
    // its collider off.
    if (carried) Drop();
    OutlineBlockUnder(*input);
    if (input->GetMouseButtonDown(engine::MouseButton::Left) && !clickTaken) {
        pointed = BlockAt(GetWorld(), *camera, input->MousePosition());
        // A quick click (down and up within a frame) still sends the wand all the way in.
        sendUntil = GetTime().time + MinimumReachSeconds;
    }
    // A click at time 12.0 released at 12.05 still counts as held until 12.3.
    const bool holding = input->GetMouseButton(engine::MouseButton::Left) || GetTime().time < sendUntil;
    // A click beside every block leaves pointed null and so also calls the wand back. Rest clears
    // sent, so the pose is reset once and not on every idle frame.
    if (!holding || !pointed || pointed->IsDestroyPending()) {
        if (sent) Rest();
        return;
    }
    sent = true;
    // Sent again each frame from the block's current position, so the wand follows a block that is
    // moving.
    headset->SetControllerPose(xr::Hand::Right, pointed->GetTransform()->Position(), engine::Quaternion::identity());
}

}  // namespace tower
