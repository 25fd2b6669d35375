#pragma once
// Base of the buttons a hand presses by touching them. Every press goes through Press(): a
// fingertip's touch (the subclasses check which collider it is) and the desktop pointer's click
// alike, so the button's own rules (debounce, disabled or highlighted state) hold for both and
// one click is one press.

#include "InteractorEvent.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tower {

class InteractableButton : public engine::Component {
public:
    using ButtonEvent = engine::Event<>;

    ButtonEvent onButtonDown;
    /// Shown while a pointer is over the button; none: only the button's own faces light up.
    engine::Ref<engine::GameObject> hoverMark;

    /// A press by the fingertip `presser`, or by a pointer's click when null. True when the
    /// button took it and raised onButtonDown (here: whenever it accepts presses).
    virtual bool Press(engine::Transform* presser);
    /// Whether a press now could count (the pointer lights only such buttons).
    virtual bool AcceptsPresses() const { return IsActiveAndEnabled(); }

    /// Lights the button while a pointer is over it, and puts it back.
    void SetPointedAt(bool on);
    bool IsPointedAt() const { return pointedAt; }

    void OnDisable() override;

private:
    bool pointedAt = false;
};

}  // namespace tower
