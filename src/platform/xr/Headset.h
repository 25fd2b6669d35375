#pragma once
// The headset as the game sees it: head and controller tracking, buttons with this frame's
// presses and releases, vibration. Sampled from its source in the frame's input phase, and then
// applied to every camera rig in the world.

#include <array>
#include <memory>

#include "platform/engine/core/WorldSystem.h"
#include "Controller.h"
#include "HeadsetSource.h"

namespace xr {

class Headset final : public engine::WorldSystem {
public:
    explicit Headset(std::unique_ptr<HeadsetSource> source);

    void PollInput(engine::World& world) override;

    const ControllerState& Controller(Hand hand) const;
    engine::Vector3 HeadPosition() const { return current.headPosition; }
    engine::Quaternion HeadRotation() const { return current.headRotation; }

    /// Held now, on that hand.
    bool Get(Button button, Hand hand) const;
    /// Went down this frame, on that hand.
    bool GetDown(Button button, Hand hand) const;
    /// Went up this frame, on that hand.
    bool GetUp(Button button, Hand hand) const;
    // The same on the controller in use: either hand.
    bool Get(Button button) const { return Get(button, Hand::Left) || Get(button, Hand::Right); }
    bool GetDown(Button button) const { return GetDown(button, Hand::Left) || GetDown(button, Hand::Right); }
    bool GetUp(Button button) const { return GetUp(button, Hand::Left) || GetUp(button, Hand::Right); }

    bool HasInputFocus() const { return current.inputFocus; }
    /// The input focus went away this frame (a system menu, another window).
    bool InputFocusLost() const { return !current.inputFocus && previous.inputFocus; }
    /// The input focus came back this frame.
    bool InputFocusAcquired() const { return current.inputFocus && !previous.inputFocus; }

    /// Linear velocity in tracking space, m/s.
    engine::Vector3 LocalControllerVelocity(Hand hand) const { return Controller(hand).velocity; }
    void SetVibration(Hand hand, Vibration vibration);
    Vibration GetVibration(Hand hand) const { return vibrations[Index(hand)]; }

    HeadsetSource& Source() { return *source; }

private:
    static size_t Index(Hand hand) { return hand == Hand::Left ? 0 : 1; }
    const ControllerState& Previous(Hand hand) const { return hand == Hand::Left ? previous.left : previous.right; }

    std::unique_ptr<HeadsetSource> source;
    HeadsetFrame current;
    HeadsetFrame previous;
    std::array<Vibration, 2> vibrations{};
};

}  // namespace xr
