/*
 * Turns mouse and key input into headset frames. Sample first updates the stored head angles and
 * the active hand's offset or twist, then derives both hands' poses from the head, so turning the
 * head swings the hands with it. The previous frame is kept to compute velocities.
 */
#include "DesktopHeadset.h"

#include <algorithm>

namespace xr {

using engine::Quaternion;
using engine::Vector3;

DesktopHeadset::DesktopHeadset(std::function<DesktopControls()> provider) : controls(std::move(provider)) {}

void DesktopHeadset::Face(float yawDegrees, float pitchDegrees) {
    yaw = yawDegrees;
    pitch = std::clamp(pitchDegrees, -PitchLimit, PitchLimit);
}

HeadsetFrame DesktopHeadset::Sample(float dt) {
    const DesktopControls input = controls ? controls() : DesktopControls{};
    const int active = input.leftHandActive ? 0 : 1;
    if (input.twistHand) {
        twists[active] -= input.mouseDelta.x * DegreesPerPixel;
    } else {
        yaw += input.mouseDelta.x * DegreesPerPixel;
        // Positive pitch looks down, so upward mouse motion is subtracted: 100 pixels up changes
        // pitch by -15 degrees.
        pitch = std::clamp(pitch - input.mouseDelta.y * DegreesPerPixel, -PitchLimit, PitchLimit);
    }
    Vector3& offset = offsets[active];
    offset = offset + input.handMove * (HandSpeed * dt);
    // Scroll is a step per wheel notch and is not scaled by dt. From 0.45, 20 notches would reach
    // 1.45 and are held at 1.2.
    offset.z = std::clamp(offset.z + input.scroll * ReachPerScroll, MinReach, MaxReach);
    offset.x = std::clamp(offset.x, -0.6f, 0.6f);
    offset.y = std::clamp(offset.y, -0.7f, 0.4f);

    HeadsetFrame frame;
    frame.headPosition = headPosition;
    frame.headRotation = Quaternion::Euler(pitch, yaw, 0.0f);
    ControllerState* states[2] = {&frame.left, &frame.right};
    const ControllerState* previous[2] = {&last.left, &last.right};
    for (int h = 0; h < 2; ++h) {
        ControllerState& state = *states[h];
        state.position = headPosition + frame.headRotation * offsets[h];
        state.rotation = frame.headRotation * Quaternion::Euler(0.0f, 0.0f, twists[h]);
        state.handTrigger = input.grip[h] ? 1.0f : 0.0f;
        state.indexTrigger = input.trigger[h] ? 1.0f : 0.0f;
        state.touchingIndexTrigger = input.trigger[h] || input.grip[h];
        state.touchingThumb = input.grip[h];
        // The first sample has no earlier pose, and a zero dt would divide by zero; velocities
        // then keep their initial values.
        if (sampled && dt > 0.0f) {
            state.velocity = (state.position - previous[h]->position) / dt;
            const Quaternion turn = state.rotation * Quaternion::Inverse(previous[h]->rotation);
            float angle = 0.0f;
            Vector3 axis;
            turn.ToAngleAxis(angle, axis);
            // Takes the short way round: a 350 degree turn becomes -10, which over 0.1 s is about
            // -1.75 rad/s.
            if (angle > 180.0f) angle -= 360.0f;
            state.angularVelocity = axis * (angle * 0.017453292f / dt);
        }
    }
    frame.right.buttonOne = input.buttonOne;
    frame.left.start = input.start;
    frame.inputFocus = input.focused;
    last = frame;
    sampled = true;
    return frame;
}

}  // namespace xr
