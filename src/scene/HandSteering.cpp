/*
 * Steers by feedback: each frame it measures how far the steered point is from the target, in the
 * head's axes, and holds or releases one pair of keys per axis until the error is within
 * tolerance. AtTarget uses the same error and tolerance, so callers see arrival when the movement
 * keys are due to be let go. Without a target, a rig or a head there is no error, and the keys are
 * released.
 */
#include "HandSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/xr/CameraRig.h"
#include "platform/xr/DesktopHeadset.h"

namespace tower {

namespace {

using engine::KeyCode;
using engine::Vector3;

struct AxisKeys {
    KeyCode minus;
    KeyCode plus;
};
// Indexed by axis in the order x, y, z, which Update relies on when it picks the error's
// component.
constexpr AxisKeys Keys[3] = {
    {KeyCode::LeftArrow, KeyCode::RightArrow}, {KeyCode::DownArrow, KeyCode::UpArrow}, {KeyCode::S, KeyCode::W}};

const xr::CameraRig* RigOf(const engine::World& world) { return world.FindObjectOfType<xr::CameraRig>(); }

// The error in the head's axes, metres.
std::optional<Vector3> ErrorInHeadAxes(const engine::World& world, const engine::Transform& grip, Vector3 target) {
    const xr::CameraRig* rig = RigOf(world);
    const engine::Transform* head = rig ? rig->Head() : nullptr;
    if (!head) return std::nullopt;
    // The keys move the hand relative to the head, so the world difference is turned into its
    // axes. With the head facing world +x, a target 0.1 m further along +x gives z = +0.1 and
    // holds W.
    return engine::Quaternion::Inverse(head->Rotation()) * (target - grip.Position());
}

}  // namespace

const engine::Transform* HandSteering::GripPoint() const {
    const xr::CameraRig* rig = RigOf(GetWorld());
    const engine::Transform* hand = rig ? rig->ControllerAnchor(xr::Hand::Right) : nullptr;
    if (!hand) return nullptr;
    const engine::Transform* grip = hand->Find("gripTrans");
    // Falls back to the controller anchor when it has no "gripTrans" below it.
    return grip ? grip : hand;
}

const engine::Transform* HandSteering::SteeredPoint() const { return steered ? steered.Get() : GripPoint(); }

float HandSteering::Tolerance() const {
    // More than half a frame's travel, so the hand settles instead of stepping to and fro.
    return std::max(0.003f, xr::DesktopHeadset::HandSpeed * GetTime().deltaTime * 0.6f);
}

bool HandSteering::AtTarget() const {
    const engine::Transform* grip = SteeredPoint();
    if (!target || !grip) return false;
    const auto error = ErrorInHeadAxes(GetWorld(), *grip, *target);
    if (!error) return false;
    const float tolerance = Tolerance();
    // Tested per axis, so at a corner the point may be about 1.7 tolerances away.
    return std::abs(error->x) <= tolerance && std::abs(error->y) <= tolerance && std::abs(error->z) <= tolerance;
}

void HandSteering::Update() {
    if (!input) return;
    // Compared with the button's present state, so a press or release is sent only on a change.
    if (grip != input->GetMouseButton(engine::MouseButton::Left)) {
        if (grip) {
            input->PressMouseButton(engine::MouseButton::Left);
        } else {
            input->ReleaseMouseButton(engine::MouseButton::Left);
        }
    }
    // From here on `grip` is this local transform and hides the bool member.
    const engine::Transform* grip = SteeredPoint();
    const auto error = target && grip ? ErrorInHeadAxes(GetWorld(), *grip, *target) : std::nullopt;
    const float tolerance = Tolerance();
    for (int axis = 0; axis < 3; ++axis) {
        const float e = error ? (axis == 0 ? error->x : axis == 1 ? error->y : error->z) : 0.0f;
        const auto hold = [&](KeyCode key, bool down) {
            if (down && !input->GetKey(key)) input->PressKey(key);
            if (!down && input->GetKey(key)) input->ReleaseKey(key);
        };
        // Inside the tolerance both tests are false and both keys go up; outside it at most one of
        // the two is held.
        hold(Keys[axis].plus, e > tolerance);
        hold(Keys[axis].minus, e < -tolerance);
    }
}

// Update no longer runs once disabled, so held keys would stay down without this.
void HandSteering::OnDisable() {
    if (!input) return;
    for (const AxisKeys& keys : Keys) {
        input->ReleaseKey(keys.minus);
        input->ReleaseKey(keys.plus);
    }
    if (grip) input->ReleaseMouseButton(engine::MouseButton::Left);
}

}  // namespace tower
