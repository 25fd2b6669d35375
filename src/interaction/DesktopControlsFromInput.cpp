#include "DesktopControlsFromInput.h"

namespace tower {

using engine::KeyCode;
using engine::MouseButton;

xr::DesktopControls DesktopControlsFromInput(const engine::Input& input) {
    xr::DesktopControls c;
    // A freed cursor (Esc, another window) moves over the desktop, not the head.
    if (input.IsCursorCaptured()) c.mouseDelta = input.MouseDelta();
    c.focused = input.HasFocus();
    c.scroll = input.MouseScrollDelta().y;
    c.twistHand = input.GetKey(KeyCode::R);
    c.leftHandActive = input.GetKey(KeyCode::LeftShift);
    const auto axis = [&](KeyCode minus, KeyCode plus) {
        return (input.GetKey(plus) ? 1.0f : 0.0f) - (input.GetKey(minus) ? 1.0f : 0.0f);
    };
    c.handMove = {axis(KeyCode::LeftArrow, KeyCode::RightArrow), axis(KeyCode::DownArrow, KeyCode::UpArrow),
                  axis(KeyCode::S, KeyCode::W)};
    c.grip[1] = input.GetMouseButton(MouseButton::Left);
    c.trigger[1] = input.GetMouseButton(MouseButton::Right);
    c.grip[0] = input.GetKey(KeyCode::G);
    c.trigger[0] = input.GetKey(KeyCode::T);
    c.buttonOne = input.GetKey(KeyCode::F);
    // Esc frees the cursor (the window's business) and is the back key; the menu is M alone.
    c.start = input.GetKey(KeyCode::M);
    return c;
}

}  // namespace tower
