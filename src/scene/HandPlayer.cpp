/*
 * Plays one hand move at a time as a small state machine: approach a stand-off point, push in,
 * back out, idle. Poke and Touch work out the two points and start the move, Update decides when a
 * phase is over, and Enter gives HandSteering the next target. The steering does the actual
 * moving, so without `hands` no move starts or advances.
 */
#include "HandPlayer.h"

#include "HandSteering.h"
#include "interaction/HandEvents.h"
#include "interaction/HandModel.h"
#include "interaction/InteractableButton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"

namespace tower {

namespace {

// Past the control's centre plane, so the fingertip is well inside its trigger, metres.
constexpr float PokeDepth = 0.004f;
// How long the hand may rest at the pushed-to point before the move counts as failed, seconds.
constexpr double InsideSeconds = 1.0;

}  // namespace

void HandPlayer::Awake() { HandEvents::Of(GetWorld()).onPress.Add(this, &HandPlayer::OnPress); }

// Looks the system up and tests it, since it may already be gone when the world is torn down.
void HandPlayer::OnDestroy() {
    if (HandEvents* events = GetWorld().GetSystem<HandEvents>()) events->onPress.Remove(this, &HandPlayer::OnPress);
}

void HandPlayer::OnPress(xr::Hand hand, const std::string& control) {
    // Controls are told apart by object name. A press by the left hand, or of another control,
    // does not end the poke.
    if (poking && hand == xr::Hand::Right && subject && subject->Name() == control) pressed = true;
}

bool HandPlayer::Poke(InteractableButton& control) {
    if (Busy() || !hands) return false;
    engine::GameObject* fingertip = GetWorld().Find(std::string(HandModel::RightFingertipName));
    if (!fingertip) return false;
    const auto* box = control.GetComponent<engine::BoxCollider>();
    const engine::Vector3 centre = box ? box->WorldCenter() : control.GetTransform()->Position();
    // A control faces along its local -z. For an unrotated one centred at z = 1, the hand waits at
    // z = 0.92 and pushes to z = 1.004.
    const engine::Vector3 face = control.GetTransform()->Rotation() * engine::Vector3{0.0f, 0.0f, -1.0f};
    before = centre + face * PokeStandOff;
    inside = centre - face * PokeDepth;
    subject = control.GetGameObject();
    poking = true;
    // Cleared so that a press left from an earlier poke cannot finish this one at once.
    pressed = false;
    hands->steered = fingertip->GetTransform();
    Enter(Phase::Approach);
    return true;
}

bool HandPlayer::Touch(engine::GameObject& block, engine::Vector3 side) {
    if (Busy() || !hands) return false;
    inside = block.GetTransform()->Position();
    before = inside + side * TouchStandOff;
    subject = &block;
    poking = false;
    pressed = false;
    hands->steered.Reset();  // the wand rides at the grip point
    Enter(Phase::Approach);
    return true;
}

// Each phase restarts the clock. Approach and Out share the stand-off point, and Idle clears the
// target so the steering lets its keys go.
void HandPlayer::Enter(Phase next) {
    phase = next;
    phaseSince = GetTime().time;
    if (!hands) return;
    if (phase == Phase::Idle) {
        hands->target.reset();
    } else {
        hands->target = phase == Phase::In ? inside : before;
    }
}

bool HandPlayer::Done() const {
    if (poking) return pressed;
    // An empty reference counts as success too: the block has been destroyed.
    return !subject || subject->IsDestroyPending();
}

void HandPlayer::Update() {
    if (phase == Phase::Idle || !hands) return;
    // The limit is per phase, so a whole move can take about 3 x 6 = 18 seconds.
    const bool late = GetTime().time - phaseSince > PhaseSeconds;
    switch (phase) {
        case Phase::Approach:
            // The aim can be met before the hand arrives, for instance when the block goes by
            // other means.
            if (Done()) {
                Enter(Phase::Out);
            } else if (hands->AtTarget()) {
                Enter(Phase::In);
            } else if (late) {
                ++givenUp;
                engine::LogWarning("HandPlayer: cannot reach {0}", subject ? subject->Name() : std::string("a gone object"));
                Enter(Phase::Idle);
            }
            return;
        case Phase::In:
            if (Done()) {
                Enter(Phase::Out);
            } else if (late || (hands->AtTarget() && GetTime().time - phaseSince > InsideSeconds)) {
                ++givenUp;
                engine::LogWarning("HandPlayer: {0} did not answer the touch", subject ? subject->Name() : std::string("a gone object"));
                // A failed push still backs out, so the hand does not stay inside the control or
                // the tower.
                Enter(Phase::Out);
            }
            return;
        case Phase::Out:
            // A slow retreat just ends; it is not counted as given up.
            if (hands->AtTarget() || late) Enter(Phase::Idle);
            return;
        case Phase::Idle:
            return;
    }
}

}  // namespace tower
