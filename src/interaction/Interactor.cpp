/*
 * Runs one hand's hover and grab cycle. Trigger contacts arrive through CandidateEntered and
 * CandidateLeft, which keep the highlight and the hovered reference, while FixedUpdate feeds the
 * grip value and passes the activate button to the held object. Grabbing picks the closest
 * candidate again rather than trusting the hovered one. The hand's own renderer is hidden during a
 * hold, and Release() is the one place that drops the object and shows the hand again.
 */
#include "Interactor.h"

#include "Interactable.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

// The header declares this instantiation extern, so this one definition supplies the template's
// code to the files that include it.
template class GripHand<Interactable>;

Interactable* Interactor::interactedObject() const { return m_interactedObj.Get(); }
Interactable* Interactor::hoveredObject() const { return m_hoveredObj.Get(); }

void Interactor::Start() { render = GetComponent<engine::MeshRenderer>(); }

void Interactor::FixedUpdate() {
    InputHandler* input = InputHandler::Instance(GetWorld());
    if (!input) return;
    FeedGrip(input->GetHandTriggerValue(m_controller));
    const bool activateDown = input->GetActivateButtonDown(m_controller);
    const bool activateUp = input->GetActivateButtonUp(m_controller);
    // Read after the grip is fed, so activation goes to whatever the hand holds after that update.
    if (Interactable* held = m_interactedObj.Get()) {
        if (activateDown) held->OnActivate(this);
        // OnActivate may have made the hand let go, so the reference is tested again before it is
        // used.
        if (activateUp && m_interactedObj) m_interactedObj->OnDeactivate(this);
    }
}

Interactable* Interactor::CandidateOf(const engine::Collider* other) const {
    return other->GetComponent<Interactable>();
}

bool Interactor::Holding() const { return m_interactedObj.Get() != nullptr; }

void Interactor::CandidateEntered(Interactable& interactable) {
    engine::LogDebug("Interactable:{0}", interactable.Name());
    interactable.OnHoverEnter(this);
    if (Interactable* closest = GetClosestInteractable()) {
        // The old highlight goes off before the new one goes on; when both are the same object,
        // the reverse order would leave it dark.
        if (Interactable* previous = m_hoveredObj.Get()) previous->Highlight(false);
        m_hoveredObj = closest;
        closest->Highlight(true);
    }
}

void Interactor::CandidateLeft(Interactable& interactable, bool wasCounted) {
    if (m_hoveredObj == &interactable) m_hoveredObj.Reset();
    engine::LogDebug("Interactable:{0}", interactable.Name());
    // The hover exit is raised only for a candidate that was counted.
    if (wasCounted) interactable.OnHoverExit(this);
}

Interactable* Interactor::GetClosestInteractable() const {
    return candidates
        .Closest(
            GripPosition(),
            [](const Interactable& interactable) -> const auto& { return interactable.interactablePoints(); },
            [](const Interactable&) { return true; })
        .candidate;
}

void Interactor::GrabBegin() {
    // Chosen before the volumes go off, because TriggerCandidates empties its list when they are
    // disabled.
    Interactable* closest = GetClosestInteractable();
    GrabVolumeEnable(false);
    if (!closest) return;
    engine::LogDebug("closestInteractable:{0}", closest->Name());
    // The other hand must release first: its Release() calls GrabEnd() on the object, which would
    // otherwise end the grab started below.
    if (Interactor* holder = closest->interactedBy(); holder && holder != this) holder->Offhand(closest);
    m_interactedObj = closest;
    closest->GrabBegin(this);
    closest->OnSelectEnter(this);
    if (!render) render = GetComponent<engine::MeshRenderer>();
    engine::LogDebug("grab begin render:{0}", render ? render->Name() : std::string("null"));
    if (render) render->SetEnabled(false);
}

void Interactor::GrabEnd() {
    if (Interactable* held = m_interactedObj.Get()) {
        // Select-exit is raised while the object is still held; Release() then ends the grab and
        // clears the reference.
        held->OnSelectExit(this);
        Release();
    }
    // Runs even with nothing held, so a hand that grabbed at air or lost its object to the other
    // hand can find candidates again.
    GrabVolumeEnable(true);
}

void Interactor::Release() {
    if (Interactable* held = m_interactedObj.Get()) held->GrabEnd();
    m_interactedObj.Reset();
    if (!render) render = GetComponentInChildren<engine::MeshRenderer>(true);
    if (render) render->SetEnabled(true);
}

void Interactor::Offhand(Interactable* interactable) {
    // A request about an object this hand no longer holds is ignored, so it cannot drop something
    // else.
    if (interactable && m_interactedObj == interactable) Release();
}

engine::MeshRenderer* Interactor::GetInteractorRendering() const { return GetComponent<engine::MeshRenderer>(); }

}  // namespace tower
