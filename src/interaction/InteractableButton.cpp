/*
 * Turns fingertip trigger contacts and pointer clicks into presses, and lights the button while it
 * is pointed at. A contact passes a chain of checks in OnTriggerEnter before it reaches Press(),
 * and OnTriggerExit resets what those checks rely on. Each hand has its own TipState, so one
 * finger's wait or re-arm delay does not block the other hand.
 */
#include "InteractableButton.h"

#include "Fingertip.h"
#include "HandEvents.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

namespace {

const engine::Color PointedGlow{0.22f, 0.22f, 0.16f, 1.0f};
// A finger touching in the first physics steps after the control appeared was there before it
// (a control shown from a press's contact call meets its finger one step later), fixed steps.
constexpr double AppearingSteps = 1.5;

}  // namespace

bool InteractableButton::Press(engine::Transform* /*presser*/) {
    if (!AcceptsPresses()) return false;
    onButtonDown.Invoke();
    return true;
}

void InteractableButton::SetPointedAt(bool on) {
    // Repeated calls with the same state cost nothing, so OnDisable can switch the light off
    // without asking whether it was on.
    if (on == pointedAt) return;
    pointedAt = on;
    if (hoverMark) hoverMark->SetActive(on);
    for (engine::MeshRenderer* face : GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (engine::Material* material = face->GetMaterial()) {
            material->SetColor("_EmissionColor", on ? PointedGlow : engine::Color::black());
        }
    }
}

void InteractableButton::OnEnable() {
    shownAtFixedTime = GetTime().fixedTime;
    // A mark from an earlier showing must not block a finger now. The leftAt times are kept, so
    // hiding and showing the control quickly does not skip the re-arm delay.
    for (TipState& tip : tips) tip.mustLeave = false;
}

void InteractableButton::OnDisable() { SetPointedAt(false); }

InteractableButton::TipState& InteractableButton::StateOf(const Fingertip& tip) {
    return tips[tip.hand == xr::Hand::Left ? 0 : 1];
}

bool InteractableButton::OnFaceSide(engine::Vector3 position) const {
    const auto* box = GetComponent<engine::BoxCollider>();
    const engine::Vector3 centre = box ? box->WorldCenter() : GetTransform()->Position();
    // With no rotation the face looks along (0, 0, -1): for a centre at z = 2, a tip at z = 1.9
    // gives 0.1 and counts, while one at 2.1 gives -0.1. A point exactly on the centre plane does
    // not count.
    const engine::Vector3 face = GetTransform()->Rotation() * engine::Vector3{0.0f, 0.0f, -1.0f};
    return engine::Vector3::Dot(position - centre, face) > 0.0f;
}

void InteractableButton::OnTriggerEnter(engine::Collider* other) {
    Fingertip* tip = other ? other->GetComponent<Fingertip>() : nullptr;
    if (!tip) return;
    TipState& state = StateOf(*tip);
    const engine::Time& time = GetTime();
    // With a 0.02 s step the limit is 0.03 s: contact one step after showing marks the finger,
    // contact two steps after is an ordinary poke.
    if (time.fixedTime - shownAtFixedTime < AppearingSteps * time.fixedDeltaTime) {
        state.mustLeave = true;
        return;
    }
    if (state.mustLeave || tip->PokeSpent()) return;
    if (time.time - state.leftAt < RearmSeconds) return;
    // The previous position tells where the finger came from; by now the tip may already be past
    // the centre.
    if (!OnFaceSide(tip->PreviousPosition())) return;  // from behind: pulled back after a push through
    // The poke is spent and announced only once Press() accepts it, so a refusal leaves it usable
    // on another control.
    if (!Press(tip->GetTransform())) return;
    tip->SpendPoke(GetComponent<engine::Collider>());
    HandEvents::Of(GetWorld()).onPress.Invoke(tip->hand, GetGameObject()->Name());
}

void InteractableButton::OnTriggerExit(engine::Collider* other) {
    Fingertip* tip = other ? other->GetComponent<Fingertip>() : nullptr;
    if (!tip) return;
    TipState& state = StateOf(*tip);
    state.mustLeave = false;
    state.leftAt = GetTime().time;
}

}  // namespace tower
