#pragma once
// Where the headset's tracking and buttons come from: a device, the desktop simulator, a script.

#include "Controller.h"

namespace xr {

struct HeadsetFrame {
    engine::Vector3 headPosition{0.0f, 1.6f, 0.0f};  ///< tracking space, metres
    engine::Quaternion headRotation;
    ControllerState left;
    ControllerState right;
    /// The application has the runtime's input focus (on the desktop: the window has focus).
    bool inputFocus = true;
};

class HeadsetSource {
public:
    virtual ~HeadsetSource() = default;
    /// The state for the frame about to run; dt is the frame's real time in seconds.
    virtual HeadsetFrame Sample(float dt) = 0;
    /// Vibration requested by the game, for sources that can play it.
    virtual void ApplyVibration(Hand /*hand*/, Vibration /*vibration*/) {}
};

}  // namespace xr
