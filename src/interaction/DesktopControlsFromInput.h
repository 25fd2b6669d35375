#pragma once
// The desktop simulated headset's key map, read from the engine's keyboard and mouse:
//   mouse          turn the head while the window holds the cursor (with R held: twist the
//                  active hand, for dials); Esc lets the cursor go, a click takes it again
//   arrows         move the active hand left/right/up/down; the wheel changes its reach
//   W / S          move the active hand forward / back
//   Left Shift     the left hand is the active one (else the right)
//   left button    right grip          right button   right index trigger
//   G              left grip           T              left index trigger
//   F              A button            M              menu button

#include "platform/engine/input/Input.h"
#include "platform/xr/DesktopHeadset.h"

namespace tower {

xr::DesktopControls DesktopControlsFromInput(const engine::Input& input);

}  // namespace tower
