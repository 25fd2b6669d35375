#pragma once
// The input handler of the desktop scenes: the headset's answers (a simulated headset, or none
// at all), with Escape on the keyboard also standing for the menu and back key, so the game
// controller's per-frame menu poll always has a handler and a key.

#include "OculusInputHandler.h"

namespace tower {

class DesktopInputHandler : public OculusInputHandler {
public:
    bool IsBackKeyDown() override;
    bool IsMenuKeyDown() override;
};

}  // namespace tower
