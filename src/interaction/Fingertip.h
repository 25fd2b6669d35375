#pragma once
// The index fingertip that presses controls. It remembers where it was in the step before the
// current one, so a control can tell from which side it came in, and the poke it is making: a
// poke that pressed a control lasts while the fingertip stays inside that control, and presses
// nothing else (a control beside or behind it, entered in the same push, waits).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"
#include "platform/xr/Controller.h"

namespace engine {
class Collider;
}

namespace tower {

class Fingertip final : public engine::Component {
public:
    xr::Hand hand = xr::Hand::Right;

    /// World position in the physics step before the current one, metres.
    engine::Vector3 PreviousPosition() const { return previous; }
    /// World position in the current physics step, metres.
    engine::Vector3 CurrentPosition() const { return current; }

    /// Whether this poke has pressed a control already.
    bool PokeSpent();
    /// The control whose collider this is took this poke's press.
    void SpendPoke(engine::Collider* control) { pressed = control; }

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDisable() override;

private:
    engine::Vector3 previous;
    engine::Vector3 current;
    engine::Ref<engine::Collider> pressed;  ///< the control this poke pressed, while inside it
};

}  // namespace tower
