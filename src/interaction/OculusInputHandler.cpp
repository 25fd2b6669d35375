/*
 * Translates InputHandler queries into reads of the world's headset system. The headset is looked
 * up again through Headset() on each call and no state is kept here, so one that is added later is
 * picked up without further setup. Queries that use their hand argument map ControllerType to
 * xr::Hand first; the button queries whose parameter name is commented out ask the headset without
 * naming a hand. Vibration goes the other way, from the caller to the headset, and is dropped when
 * there is none.
 */
#include "OculusInputHandler.h"

#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/xr/Headset.h"

namespace tower {

namespace {

using ControllerType = InputHandler::ControllerType;

bool IsLeft(ControllerType hand) { return hand == ControllerType::Left; }
bool IsRight(ControllerType hand) { return hand == ControllerType::Right; }

}  // namespace

xr::Headset* OculusInputHandler::Headset() const { return GetWorld().GetSystem<xr::Headset>(); }

// Reads the same Start button as IsMenuKeyDown, so one press can satisfy both queries.
bool OculusInputHandler::IsBackKeyDown() {
    const xr::Headset* headset = Headset();
    return headset && headset->GetDown(xr::Button::Start);
}

// No headset button is bound to quitting, so the answer does not depend on the headset at all.
bool OculusInputHandler::IsQuitKeyDown() { return false; }

bool OculusInputHandler::IsMenuKeyDown() {
    const xr::Headset* headset = Headset();
    if (!headset || !headset->Get(xr::Button::Start)) return false;
    // A true answer has a side effect: the menu event is raised before returning, so this is not a
    // query to repeat casually within a frame.
    RaiseMenuKeyDown();
    return true;
}

// Uses the same stick-up press as GetUpKeyDown; code that polls both will see one push twice.
bool OculusInputHandler::IsChangeLevelKeyDown() {
    const xr::Headset* headset = Headset();
    return headset && headset->GetDown(xr::Button::ThumbstickUp);
}

engine::Vector3 OculusInputHandler::GetControllerVelocity(ControllerType hand) {
    const xr::Headset* headset = Headset();
    if (!headset) return {};
    // Only Left is tested here, so any other value reads the right hand, whereas the trigger and
    // thumbstick queries test both hands and fall back to a neutral value.
    return headset->LocalControllerVelocity(IsLeft(hand) ? xr::Hand::Left : xr::Hand::Right);
}

Interactor* OculusInputHandler::GetInteractor(ControllerType hand) {
    // The hand is found by object name, so renaming either rig object breaks this lookup. It works
    // without a headset, and the result is null when no object has the name.
    const engine::GameObject* handObject = GetWorld().Find(IsLeft(hand) ? "CustomHandLeft" : "CustomHandRight");
    return handObject ? handObject->GetComponent<Interactor>() : nullptr;
}

float OculusInputHandler::GetIndexTriggerValue(ControllerType hand) {
    const xr::Headset* headset = Headset();
    if (!headset) return 0.0f;
    if (IsLeft(hand)) return headset->Controller(xr::Hand::Left).indexTrigger;
    if (IsRight(hand)) return headset->Controller(xr::Hand::Right).indexTrigger;
    // Reached only for a value that is neither hand. The caller gets the same zero as for a
    // released trigger or an absent headset and cannot tell these apart.
    return 0.0f;
}

bool OculusInputHandler::GetIndexTriggerDown(ControllerType hand) {
    const xr::Headset* headset = Headset();
    if (!headset) return false;
    if (IsLeft(hand)) return headset->GetDown(xr::Button::IndexTrigger, xr::Hand::Left);
    if (IsRight(hand)) return headset->GetDown(xr::Button::IndexTrigger, xr::Hand::Right);
    return false;
}

bool OculusInputHandler::GetAButtonDown(ControllerType /*hand*/) {
    const xr::Headset* headset = Headset();
    return headset && headset->Get(xr::Button::One);
}

float OculusInputHandler::GetHandTriggerValue(ControllerType hand) {
    const xr::Headset* headset = Headset();
    if (!headset) return 0.0f;
    if (IsLeft(hand)) return headset->Controller(xr::Hand::Left).handTrigger;
    if (IsRight(hand)) return headset->Controller(xr::Hand::Right).handTrigger;
    return 0.0f;
}

engine::Vector2 OculusInputHandler::GetThumbstickValue(ControllerType hand) {
    const xr::Headset* headset = Headset();
    if (!headset) return {};
    if (IsLeft(hand)) return headset->Controller(xr::Hand::Left).thumbstick;
    if (IsRight(hand)) return headset->Controller(xr::Hand::Right).thumbstick;
    return {};
}

// Shares the headset's vibration with ObjectHaptics, which sends its own values in every Update
// while its interactor holds something, so a value set here for that hand can be replaced within a
// frame.
void OculusInputHandler::SetContollerVibration(float frequency, float amplitude, ControllerType hand) {
    xr::Headset* headset = Headset();
    if (!headset) return;
    if (IsLeft(hand)) {
        headset->SetVibration(xr::Hand::Left, {frequency, amplitude});
    } else if (IsRight(hand)) {
        headset->SetVibration(xr::Hand::Right, {frequency, amplitude});
    }
}

bool OculusInputHandler::GetActivateButtonDown(ControllerType /*m_controller*/) {
    const xr::Headset* headset = Headset();
    return headset && headset->GetDown(xr::Button::One);
}

bool OculusInputHandler::GetActivateButtonUp(ControllerType /*m_controller*/) {
    const xr::Headset* headset = Headset();
    return headset && headset->GetUp(xr::Button::One);
}

bool OculusInputHandler::GetUpKeyDown(ControllerType /*m_controller*/) {
    const xr::Headset* headset = Headset();
    return headset && headset->GetDown(xr::Button::ThumbstickUp);
}

bool OculusInputHandler::GetDownKeyDown(ControllerType /*m_controller*/) {
    const xr::Headset* headset = Headset();
    return headset && headset->GetDown(xr::Button::ThumbstickDown);
}

bool OculusInputHandler::GetLeftKeyDown(ControllerType /*m_controller*/) {
    const xr::Headset* headset = Headset();
    return headset && headset->GetDown(xr::Button::ThumbstickLeft);
}

bool OculusInputHandler::GetRightKeyDown(ControllerType /*m_controller*/) {
    const xr::Headset* headset = Headset();
    return headset && headset->GetDown(xr::Button::ThumbstickRight);
}

}  // namespace tower
