#include "Interactor.h"

#include <algorithm>
#include <limits>

#include "Interactable.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

Interactable* Interactor::interactedObject() const { return m_interactedObj.Get(); }
Interactable* Interactor::hoveredObject() const { return m_hoveredObj.Get(); }

void Interactor::Start() { render = GetComponent<engine::MeshRenderer>(); }

void Interactor::FixedUpdate() {
    InputHandler* input = InputHandler::Instance(GetWorld());
    if (!input) return;
    const float prev = m_prevFlex;
    m_prevFlex = input->GetHandTriggerValue(m_controller);
    if (m_prevFlex >= grabBegin && prev < grabBegin) {
        GrabBegin();
    } else if (m_prevFlex <= grabEnd && prev > grabEnd) {
        GrabEnd();
    }
    const bool activateDown = input->GetActivateButtonDown(m_controller);
    const bool activateUp = input->GetActivateButtonUp(m_controller);
    if (Interactable* held = m_interactedObj.Get()) {
        if (activateDown) held->OnActivate(this);
        if (activateUp && m_interactedObj) m_interactedObj->OnDeactivate(this);
    }
}

void Interactor::OnTriggerEnter(engine::Collider* other) {
    engine::Log("OnTriggerEnter:{0}", other->Name());
    Interactable* interactable = other->GetComponent<Interactable>();
    if (!interactable) return;
    engine::Log("Interactable:{0}", interactable->Name());
    interactable->OnHoverEnter(this);
    m_Candidates.Enter(interactable);
    if (Interactable* closest = GetClosestInteractable()) {
        if (Interactable* previous = m_hoveredObj.Get()) previous->Highlight(false);
        m_hoveredObj = closest;
        closest->Highlight(true);
    }
}

void Interactor::OnTriggerExit(engine::Collider* other) {
    engine::Log("OnTriggerExit:{0}", other->Name());
    Interactable* interactable = other->GetComponent<Interactable>();
    if (!interactable) return;
    if (m_hoveredObj == interactable) m_hoveredObj.Reset();
    engine::Log("Interactable:{0}", interactable->Name());
    if (!m_Candidates.Exit(interactable)) return;
    interactable->OnHoverExit(this);
}

void Interactor::OnDestroy() {
    if (m_interactedObj) GrabEnd();
}

Interactable* Interactor::GetClosestInteractable() const {
    const engine::Vector3 grip = m_gripTransform ? m_gripTransform->Position() : GetTransform()->Position();
    return m_Candidates
        .Closest(grip, [](const Interactable& interactable) -> const auto& { return interactable.interactablePoints(); },
                 [](const Interactable&) { return true; })
        .candidate;
}

void Interactor::GrabBegin() {
    Interactable* closest = GetClosestInteractable();
    GrabVolumeEnable(false);
    if (!closest) return;
    engine::Log("closestInteractable:{0}", closest->Name());
    if (Interactor* holder = closest->interactedBy(); holder && holder != this) holder->Offhand(closest);
    m_interactedObj = closest;
    closest->GrabBegin(this);
    closest->OnSelectEnter(this);
    if (!render) render = GetComponent<engine::MeshRenderer>();
    engine::Log("grab begin render:{0}", render ? render->Name() : std::string("null"));
    if (render) render->SetEnabled(false);
}

void Interactor::GrabEnd() {
    if (Interactable* held = m_interactedObj.Get()) {
        held->OnSelectExit(this);
        Release();
    }
    GrabVolumeEnable(true);
}

void Interactor::Release() {
    if (Interactable* held = m_interactedObj.Get()) held->GrabEnd();
    m_interactedObj.Reset();
    if (!render) render = GetComponentInChildren<engine::MeshRenderer>(true);
    if (render) render->SetEnabled(true);
}

void Interactor::Offhand(Interactable* interactable) {
    if (interactable && m_interactedObj == interactable) Release();
}

void Interactor::GrabVolumeEnable(bool enabled) {
    if (enabled == m_VolumeEnabled) return;
    m_VolumeEnabled = enabled;
    m_Candidates.EnableVolumes(m_grabVolumes, enabled);
}

engine::MeshRenderer* Interactor::GetInteractorRendering() const { return GetComponent<engine::MeshRenderer>(); }

}  // namespace tower
