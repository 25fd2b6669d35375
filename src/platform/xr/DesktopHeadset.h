#pragma once
// A simulated headset for the desktop: the mouse turns the head, the hands hang in front of it
// and move with keys, and keys and mouse buttons stand for grip, trigger, A and menu. It knows
// nothing of the window: each frame it asks its controls provider what is held.

#include <functional>

#include "HeadsetSource.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace xr {

/// What the player holds down this frame, and how the mouse moved.
struct DesktopControls {
    engine::Vector2 mouseDelta;       ///< pixels since last frame (x right, y up)
    float scroll = 0.0f;              ///< wheel steps, positive away from the user
    bool twistHand = false;           ///< the mouse turns the active hand about its forward axis instead of the head
    bool leftHandActive = false;      ///< the movement keys and the twist act on the left hand
    engine::Vector3 handMove;         ///< -1..1 per axis: x right, y up, z forward (head axes)
    bool grip[2] = {false, false};    ///< by Hand
    bool trigger[2] = {false, false};
    bool buttonOne = false;           ///< A, on the right controller
    bool start = false;               ///< menu, on the left controller
    bool focused = true;              ///< the window has the keyboard focus
};

class DesktopHeadset final : public HeadsetSource {
public:
    static constexpr float DegreesPerPixel = 0.15f;
    static constexpr float HandSpeed = 0.5f;        ///< m/s while a movement key is held
    static constexpr float ReachPerScroll = 0.05f;  ///< metres per wheel step
    static constexpr float MinReach = 0.2f;         ///< metres in front of the eyes
    static constexpr float MaxReach = 1.2f;   ///< far enough to build at the middle of the table
    static constexpr float PitchLimit = 80.0f;      ///< degrees up or down

    explicit DesktopHeadset(std::function<DesktopControls()> controls);

    HeadsetFrame Sample(float dt) override;
    /// Turns the head to a heading and a pitch (degrees, positive looks down), e.g. at start.
    void Face(float yawDegrees, float pitchDegrees);
    /// Where the eyes are in tracking space (the player's height and step from the origin), metres.
    void SetHeadPosition(engine::Vector3 position) { headPosition = position; }

    float Yaw() const { return yaw; }
    float Pitch() const { return pitch; }
    /// A hand's offset from the eyes, in head axes, metres.
    engine::Vector3 HandOffset(Hand hand) const { return offsets[hand == Hand::Left ? 0 : 1]; }
    float HandTwist(Hand hand) const { return twists[hand == Hand::Left ? 0 : 1]; }

private:
    std::function<DesktopControls()> controls;
    engine::Vector3 headPosition{0.0f, 1.6f, 0.0f};
    float yaw = 0.0f;    ///< degrees
    float pitch = 0.0f;  ///< degrees, positive looks down
    engine::Vector3 offsets[2] = {{-0.2f, -0.25f, 0.45f}, {0.2f, -0.25f, 0.45f}};
    float twists[2] = {0.0f, 0.0f};  ///< degrees
    HeadsetFrame last;
    bool sampled = false;
};

}  // namespace xr
