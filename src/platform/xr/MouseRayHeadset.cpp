/*
 * Makes a headset frame from the main camera and the mouse. The camera gives the head pose, and a
 * point on the mouse ray gives the right hand. World poses are converted into the rig's space,
 * since CameraRig applies them as local ones.
 */
#include "MouseRayHeadset.h"

#include "CameraRig.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenRay.h"

namespace xr {

MouseRayHeadset::MouseRayHeadset(const engine::World& world_) : world(world_) {}

HeadsetFrame MouseRayHeadset::Sample(float dt) {
    HeadsetFrame frame = last;
    const auto* input = world.GetSystem<engine::Input>();
    const engine::Camera* camera = engine::Camera::Main(world);
    const auto ray = engine::MouseRayFromMainCamera(world);
    // Without input, camera or ray the last frame is repeated whole, so held buttons stay held.
    if (!input || !camera || !ray) return frame;

    // Poses are in tracking space: the rig's, when there is one.
    const CameraRig* rig = world.FindObjectOfType<CameraRig>();
    const engine::Transform* space = rig ? rig->GetTransform() : nullptr;
    const auto toSpacePoint = [&](engine::Vector3 p) { return space ? space->InverseTransformPoint(p) : p; };
    const auto toSpaceRotation = [&](engine::Quaternion r) {
        // Undoes the rig's rotation; without a rig, world space serves as tracking space.
        return space ? engine::Quaternion::Inverse(space->Rotation()) * r : r;
    };

    // Two wheel steps from 0.5 give 0.6 metres; the clamp keeps the hand between MinReach and
    // MaxReach.
    reach = engine::Mathf::Clamp(reach + input->MouseScrollDelta().y * ReachPerScroll, MinReach, MaxReach);
    const engine::Transform* eye = camera->GetTransform();
    frame.headPosition = toSpacePoint(eye->Position());
    frame.headRotation = toSpaceRotation(eye->Rotation());

    ControllerState& right = frame.right;
    right.position = toSpacePoint(ray->GetPoint(reach));
    right.rotation = toSpaceRotation(engine::Quaternion::LookRotation(ray->direction, eye->Up()));
    right.indexTrigger = input->GetMouseButton(engine::MouseButton::Left) ? 1.0f : 0.0f;
    right.handTrigger = input->GetMouseButton(engine::MouseButton::Right) ? 1.0f : 0.0f;
    right.buttonOne = input->GetKey(engine::KeyCode::E);
    right.start = input->GetKey(engine::KeyCode::M);
    // Only the right hand is simulated; IsPressed reports nothing for a disconnected one.
    frame.left.connected = false;
    if (sampled && dt > 0.0f) right.velocity = (right.position - last.right.position) / dt;
    last = frame;
    sampled = true;
    return frame;
}

}  // namespace xr
