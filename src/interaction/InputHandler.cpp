#include "InputHandler.h"

#include "game/SceneInstances.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/xr/Headset.h"

namespace tower {

namespace {

xr::Hand HandOf(InputHandler::ControllerType controller) {
    return controller == InputHandler::ControllerType::Left ? xr::Hand::Left : xr::Hand::Right;
}

}  // namespace

InputHandler* InputHandler::Instance(const engine::World& world) { return SceneInstances::Get<InputHandler>(world); }

void InputHandler::Awake() { SceneInstances::Register(this); }

bool InputHandler::IsMenuKeyPressed() const {
    const auto* headset = GetWorld().GetSystem<xr::Headset>();
    const auto* keyboard = GetWorld().GetSystem<engine::Input>();
    return (headset && headset->GetDown(xr::Button::Start)) || (keyboard && keyboard->GetKeyDown(engine::KeyCode::Escape));
}

bool InputHandler::IsTriggerPressed(ControllerType controller) const {
    const auto* headset = GetWorld().GetSystem<xr::Headset>();
    return headset && headset->Get(xr::Button::IndexTrigger, HandOf(controller));
}

void InputHandler::SetContollerVibration(float frequency, float amplitude, ControllerType controller) {
    if (auto* headset = GetWorld().GetSystem<xr::Headset>()) headset->SetVibration(HandOf(controller), {frequency, amplitude});
}

}  // namespace tower
