#pragma once
// A headset driven by code: tests and bots set poses and buttons; velocities follow from the
// poses' change between frames unless set outright.

#include <array>
#include <optional>

#include "HeadsetSource.h"

namespace xr {

class ScriptedHeadset final : public HeadsetSource {
public:
    HeadsetFrame Sample(float dt) override;
    void ApplyVibration(Hand hand, Vibration vibration) override { vibrations[Index(hand)] = vibration; }

    void SetHeadPose(engine::Vector3 position, engine::Quaternion rotation);
    void SetControllerPose(Hand hand, engine::Vector3 position, engine::Quaternion rotation);
    /// Overrides the velocity worked out from the poses until cleared with std::nullopt.
    void SetControllerVelocity(Hand hand, std::optional<engine::Vector3> velocity);
    void SetButton(Hand hand, Button button, bool pressed);
    void SetIndexTrigger(Hand hand, float value);
    void SetHandTrigger(Hand hand, float value);
    void SetThumbstick(Hand hand, engine::Vector2 value);
    void SetConnected(Hand hand, bool connected);

    Vibration LastVibration(Hand hand) const { return vibrations[Index(hand)]; }
    ControllerState& Controller(Hand hand) { return hand == Hand::Left ? next.left : next.right; }

private:
    static size_t Index(Hand hand) { return hand == Hand::Left ? 0 : 1; }

    HeadsetFrame next;
    HeadsetFrame last;
    bool sampled = false;
    std::array<std::optional<engine::Vector3>, 2> velocityOverride{};
    std::array<Vibration, 2> vibrations{};
};

}  // namespace xr
