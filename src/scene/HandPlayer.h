#pragma once
// The headset bot's moves with the simulated right hand, steered key by key through
// HandSteering: a poke of a control with the index fingertip (to a point in front of its face,
// in through the face until the control takes the press, back out), and a touch of a block with
// the wand the hand holds (to a point off the block's open side, in until the block goes, back).

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"
#include "platform/xr/Controller.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tower {

class HandSteering;
class InteractableButton;

class HandPlayer final : public engine::Component {
public:
    /// Metres in front of a control's face where a poke begins and ends.
    static constexpr float PokeStandOff = 0.08f;
    /// Metres off a block's open side where a touch begins and ends.
    static constexpr float TouchStandOff = 0.12f;
    /// Game seconds a move may take to reach a point before it is given up.
    static constexpr double PhaseSeconds = 6.0;

    engine::Ref<HandSteering> hands;

    /// Starts a poke; false while another move is under way.
    bool Poke(InteractableButton& control);
    /// Starts a touch of `block`, coming from `side` (a unit direction, away from the tower).
    bool Touch(engine::GameObject& block, engine::Vector3 side);
    bool Busy() const { return phase != Phase::Idle; }
    /// Moves given up since the start (a point out of reach).
    int GivenUp() const { return givenUp; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    enum class Phase { Idle, Approach, In, Out };

    void OnPress(xr::Hand hand, const std::string& control);
    void Enter(Phase next);
    /// The move's aim is met: the control took the press, or the block went.
    bool Done() const;

    Phase phase = Phase::Idle;
    double phaseSince = 0.0;  ///< game seconds
    engine::Vector3 before;   ///< the stand-off point, world metres
    engine::Vector3 inside;   ///< the point pushed to
    engine::Ref<engine::GameObject> subject;
    bool poking = false;
    bool pressed = false;
    int givenUp = 0;
};

}  // namespace tower
