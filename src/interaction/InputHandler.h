#pragma once
// The game's only reading of controller buttons, triggers and velocities, and its vibration
// requests. Concrete handlers: OculusInputHandler over the headset layer.

#include <functional>
#include <vector>

#include "MonoSingleton.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace tower {

class Interactor;

class InputHandler : public Framework::MonoSingleton<InputHandler> {
public:
    enum class ControllerType : int { Left = 0, Right = 1 };

    /// Invoked by IsMenuKeyDown whenever it reports the menu key.
    engine::Event<> onMenuKeyDown;

    virtual bool IsBackKeyDown() = 0;
    virtual bool IsQuitKeyDown() = 0;
    /// The menu key is held; runs onMenuKeyDown first.
    virtual bool IsMenuKeyDown() = 0;
    virtual bool IsChangeLevelKeyDown() = 0;
    /// m/s, tracking space.
    virtual engine::Vector3 GetControllerVelocity(ControllerType hand) = 0;
    virtual Interactor* GetInteractor(ControllerType hand) = 0;
    /// 0..1
    virtual float GetIndexTriggerValue(ControllerType hand) = 0;
    virtual bool GetIndexTriggerDown(ControllerType hand) = 0;
    /// Held, on the controller in use.
    virtual bool GetAButtonDown(ControllerType hand) = 0;
    /// 0..1
    virtual float GetHandTriggerValue(ControllerType hand) = 0;
    /// Each axis -1..1.
    virtual engine::Vector2 GetThumbstickValue(ControllerType hand) = 0;
    /// (0, 0) stops it.
    virtual void SetContollerVibration(float frequency, float amplitude, ControllerType hand) = 0;
    virtual bool GetActivateButtonDown(ControllerType m_controller) = 0;
    virtual bool GetActivateButtonUp(ControllerType m_controller) = 0;
    virtual bool GetUpKeyDown(ControllerType m_controller) = 0;
    virtual bool GetDownKeyDown(ControllerType m_controller) = 0;
    virtual bool GetLeftKeyDown(ControllerType m_controller) = 0;
    virtual bool GetRightKeyDown(ControllerType m_controller) = 0;

protected:
    void RaiseMenuKeyDown() const;
};

}  // namespace tower
