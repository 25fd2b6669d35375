/*
 * Keeps this frame's and the last frame's headset state and answers button questions by comparing
 * them. PollInput must run once per frame: a second call would overwrite the state that presses
 * and releases are measured against.
 */
#include "Headset.h"

#include "CameraRig.h"
#include "platform/engine/core/World.h"

namespace xr {

Headset::Headset(std::unique_ptr<HeadsetSource> source_) : source(std::move(source_)) {}

void Headset::PollInput(engine::World& world) {
    // Must come before the new sample, or GetDown and GetUp would never see a change.
    previous = current;
    current = source->Sample(world.GetTime().unscaledDeltaTime);
    for (CameraRig* rig : world.FindObjectsOfType<CameraRig>()) rig->ApplyTracking(current);
}

const ControllerState& Headset::Controller(Hand hand) const {
    return hand == Hand::Left ? current.left : current.right;
}

bool Headset::Get(Button button, Hand hand) const { return IsPressed(Controller(hand), button); }

bool Headset::GetDown(Button button, Hand hand) const {
    return IsPressed(Controller(hand), button) && !IsPressed(Previous(hand), button);
}

bool Headset::GetUp(Button button, Hand hand) const {
    return !IsPressed(Controller(hand), button) && IsPressed(Previous(hand), button);
}

void Headset::SetVibration(Hand hand, Vibration vibration) {
    // Remembered here because a source may ignore vibration.
    vibrations[Index(hand)] = vibration;
    source->ApplyVibration(hand, vibration);
}

}  // namespace xr
