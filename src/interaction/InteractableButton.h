#pragma once
// Base of the buttons a hand presses by touching them. Every press goes through Press(): a
// fingertip's poke and the desktop pointer's click alike, so the button's own rules (debounce,
// disabled or highlighted state) hold for both and one click is one press.
//
// A poke presses on entry, coming in through the control's face (its local -z side, towards the
// player): a finger pushed through and pulled back out presses once. After the finger leaves, the
// control re-arms for it a short moment later. A control that appears where a finger already is
// waits for that finger to leave. One poke presses at most one control (see Fingertip).

#include <array>

#include "InteractorEvent.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace tower {

class Fingertip;

class InteractableButton : public engine::Component {
public:
    using ButtonEvent = engine::Event<>;

    /// Seconds after a finger leaves before it can press this control again.
    static constexpr double RearmSeconds = 0.15;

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

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    /// What this control knows of one hand's fingertip.
    struct TipState {
        bool mustLeave = false;    ///< was inside when the control appeared
        double leftAt = -1.0e9;    ///< game seconds of its last exit
    };

    TipState& StateOf(const Fingertip& tip);
    /// Whether `position` (world) lies on the face side of the control.
    bool OnFaceSide(engine::Vector3 position) const;

    bool pointedAt = false;
    double shownAtFixedTime = 0.0;
    std::array<TipState, 2> tips{};
};

}  // namespace tower
