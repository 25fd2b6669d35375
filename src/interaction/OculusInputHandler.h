#pragma once
// InputHandler over the headset layer (a device, the desktop simulator or a script).
// With no headset in the world every query gives its neutral answer.

#include "InputHandler.h"

namespace xr {
class Headset;
}

namespace tower {

class OculusInputHandler : public InputHandler {
public:
    bool IsBackKeyDown() override;
    bool IsQuitKeyDown() override;
    bool IsMenuKeyDown() override;
    bool IsChangeLevelKeyDown() override;
    engine::Vector3 GetControllerVelocity(ControllerType hand) override;
    Interactor* GetInteractor(ControllerType hand) override;
    float GetIndexTriggerValue(ControllerType hand) override;
    bool GetIndexTriggerDown(ControllerType hand) override;
    bool GetAButtonDown(ControllerType hand) override;
    float GetHandTriggerValue(ControllerType hand) override;
    engine::Vector2 GetThumbstickValue(ControllerType hand) override;
    void SetContollerVibration(float frequency, float amplitude, ControllerType hand) override;
    bool GetActivateButtonDown(ControllerType m_controller) override;
    bool GetActivateButtonUp(ControllerType m_controller) override;
    bool GetUpKeyDown(ControllerType m_controller) override;
    bool GetDownKeyDown(ControllerType m_controller) override;
    bool GetLeftKeyDown(ControllerType m_controller) override;
    bool GetRightKeyDown(ControllerType m_controller) override;

private:
    xr::Headset* Headset() const;
};

}  // namespace tower
