#pragma once
// The game's reading of controller buttons and its vibration requests, over the headset layer
// and the keyboard. Simplest form: the menu key is the controller's start button or Escape.

#include "platform/engine/core/Component.h"

namespace tower {

class InputHandler final : public engine::Component {
public:
    enum class ControllerType { Left = 0, Right = 1 };

    static InputHandler* Instance(const engine::World& world);

    /// The menu key went down this frame.
    bool IsMenuKeyPressed() const;
    bool IsTriggerPressed(ControllerType controller) const;
    void SetContollerVibration(float frequency, float amplitude, ControllerType controller);

    void Awake() override;
};

}  // namespace tower
