/*
 * Answers whether a button is held in one controller's state, turning analogue triggers and stick
 * axes into yes or no by thresholds.
 */
#include "Controller.h"

namespace xr {

bool IsPressed(const ControllerState& s, Button button) {
    // A disconnected controller holds nothing, whatever its other fields say, so in Headset a lost
    // connection reads as a release.
    if (!s.connected) return false;
    switch (button) {
        case Button::One: return s.buttonOne;
        case Button::Two: return s.buttonTwo;
        case Button::Start: return s.start;
        case Button::IndexTrigger: return s.indexTrigger >= TriggerPressThreshold;
        case Button::HandTrigger: return s.handTrigger >= TriggerPressThreshold;
        case Button::ThumbstickClick: return s.thumbstickClick;
        case Button::ThumbstickUp: return s.thumbstick.y >= DirectionThreshold;
        case Button::ThumbstickDown: return s.thumbstick.y <= -DirectionThreshold;
        case Button::ThumbstickLeft: return s.thumbstick.x <= -DirectionThreshold;
        case Button::ThumbstickRight: return s.thumbstick.x >= DirectionThreshold;
        case Button::Count: break;
    }
    return false;
}

}  // namespace xr
