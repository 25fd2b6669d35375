/*
 * Plays back a headset state that code sets beforehand. The setters write into a pending frame,
 * and Sample copies it, fills in velocities and returns it. The pending frame is not cleared, so
 * poses and buttons hold until they are set again.
 */
#include "ScriptedHeadset.h"

#include "platform/engine/math/Mathf.h"

namespace xr {

namespace {

// The turn from one rotation to the other as axis times radians per second; dt must not be zero. A
// turn of 90 degrees in 0.5 s gives about 3.14.
engine::Vector3 AngularVelocity(const engine::Quaternion& from, const engine::Quaternion& to, float dt) {
    float angle = 0.0f;
    engine::Vector3 axis;
    (to * engine::Quaternion::Inverse(from)).ToAngleAxis(angle, axis);
    if (angle > 180.0f) angle -= 360.0f;
    return axis * (angle * engine::Mathf::Deg2Rad / dt);
}

}  // namespace

HeadsetFrame ScriptedHeadset::Sample(float dt) {
    HeadsetFrame frame = next;
    for (const Hand hand : {Hand::Left, Hand::Right}) {
        ControllerState& now = hand == Hand::Left ? frame.left : frame.right;
        const ControllerState& before = hand == Hand::Left ? last.left : last.right;
        // An override replaces the linear velocity and also skips the angular one, which keeps the
        // value in the pending state.
        if (const auto& v = velocityOverride[Index(hand)]) {
            now.velocity = *v;
        } else if (sampled && dt > 0.0f) {
            // Measured against the last sampled frame, so several pose changes between two samples
            // count as one movement.
            now.velocity = (now.position - before.position) / dt;
            now.angularVelocity = AngularVelocity(before.rotation, now.rotation, dt);
        }
    }
    last = frame;
    sampled = true;
    return frame;
}

void ScriptedHeadset::SetHeadPose(engine::Vector3 position, engine::Quaternion rotation) {
    next.headPosition = position;
    next.headRotation = rotation;
}

void ScriptedHeadset::SetControllerPose(Hand hand, engine::Vector3 position, engine::Quaternion rotation) {
    Controller(hand).position = position;
    Controller(hand).rotation = rotation;
}

void ScriptedHeadset::SetControllerVelocity(Hand hand, std::optional<engine::Vector3> velocity) {
    velocityOverride[Index(hand)] = velocity;
}

// Analogue inputs go to full travel, which passes the thresholds in IsPressed. Opposite stick
// directions share an axis: pressing Down replaces Up, and releasing either one centres it.
void ScriptedHeadset::SetButton(Hand hand, Button button, bool pressed) {
    ControllerState& c = Controller(hand);
    switch (button) {
        case Button::One: c.buttonOne = pressed; break;
        case Button::Two: c.buttonTwo = pressed; break;
        case Button::Start: c.start = pressed; break;
        case Button::IndexTrigger: c.indexTrigger = pressed ? 1.0f : 0.0f; break;
        case Button::HandTrigger: c.handTrigger = pressed ? 1.0f : 0.0f; break;
        case Button::ThumbstickClick: c.thumbstickClick = pressed; break;
        case Button::ThumbstickUp: c.thumbstick.y = pressed ? 1.0f : 0.0f; break;
        case Button::ThumbstickDown: c.thumbstick.y = pressed ? -1.0f : 0.0f; break;
        case Button::ThumbstickLeft: c.thumbstick.x = pressed ? -1.0f : 0.0f; break;
        case Button::ThumbstickRight: c.thumbstick.x = pressed ? 1.0f : 0.0f; break;
        case Button::Count: break;
    }
}

// Unlike SetButton this allows partial travel: 0.5 stays below the press threshold of 0.55, and
// 0.6 counts as pressed.
void ScriptedHeadset::SetIndexTrigger(Hand hand, float value) { Controller(hand).indexTrigger = engine::Mathf::Clamp01(value); }
void ScriptedHeadset::SetHandTrigger(Hand hand, float value) { Controller(hand).handTrigger = engine::Mathf::Clamp01(value); }
void ScriptedHeadset::SetThumbstick(Hand hand, engine::Vector2 value) {
    Controller(hand).thumbstick = {engine::Mathf::Clamp(value.x, -1.0f, 1.0f), engine::Mathf::Clamp(value.y, -1.0f, 1.0f)};
}
void ScriptedHeadset::SetConnected(Hand hand, bool connected) { Controller(hand).connected = connected; }

}  // namespace xr
