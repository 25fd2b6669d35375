/*
 * Combines the headset's menu and back answers with the Escape key, treating a missing headset or
 * keyboard as not pressed.
 */
#include "DesktopInputHandler.h"

#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/xr/Headset.h"

namespace tower {

bool DesktopInputHandler::IsBackKeyDown() {
    const engine::Input* keyboard = GetWorld().GetSystem<engine::Input>();
    return OculusInputHandler::IsBackKeyDown() || (keyboard && keyboard->GetKeyDown(engine::KeyCode::Escape));
}

bool DesktopInputHandler::IsMenuKeyDown() {
    const xr::Headset* headset = GetWorld().GetSystem<xr::Headset>();
    const engine::Input* keyboard = GetWorld().GetSystem<engine::Input>();
    // Tests for a held key, not a fresh press, so the menu event is raised again on each poll
    // until release.
    const bool held = (headset && headset->Get(xr::Button::Start)) || (keyboard && keyboard->GetKey(engine::KeyCode::Escape));
    if (!held) return false;
    RaiseMenuKeyDown();
    return true;
}

}  // namespace tower
