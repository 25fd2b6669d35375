#pragma once
// A tracked hand controller's inputs and outputs for one frame.

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace xr {

enum class Hand { Left = 0, Right = 1 };

enum class Button {
    One,             ///< face button A / X
    Two,             ///< face button B / Y
    Start,           ///< menu button
    IndexTrigger,    ///< index trigger past its press threshold
    HandTrigger,     ///< grip past its press threshold
    ThumbstickClick,
    ThumbstickUp,    ///< stick pushed past the direction threshold
    ThumbstickDown,
    ThumbstickLeft,
    ThumbstickRight,
    Count
};

struct ControllerState {
    bool connected = true;
    engine::Vector3 position;         ///< grip point in tracking space, metres
    engine::Quaternion rotation;
    engine::Vector3 velocity;         ///< tracking space, m/s
    engine::Vector3 angularVelocity;  ///< tracking space, rad/s
    float indexTrigger = 0.0f;        ///< 0..1
    float handTrigger = 0.0f;         ///< 0..1
    engine::Vector2 thumbstick;       ///< each axis -1..1
    bool buttonOne = false;
    bool buttonTwo = false;
    bool start = false;
    bool thumbstickClick = false;
    bool touchingIndexTrigger = false;
    bool touchingThumb = false;
};

/// Trigger travel at which a trigger counts as pressed, and stick travel for a direction.
inline constexpr float TriggerPressThreshold = 0.55f;
inline constexpr float DirectionThreshold = 0.5f;

bool IsPressed(const ControllerState& state, Button button);

struct Vibration {
    float frequency = 0.0f;  ///< 0..1
    float amplitude = 0.0f;  ///< 0..1
};

}  // namespace xr
