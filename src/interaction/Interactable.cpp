/*
 * Keeps the hover, selection and holder state of an object that hands can grab, and passes each
 * notification on to scene events. Awake settles the colliders used as grab points, and Start
 * collects the renderers that Highlight recolours. The enter and exit methods update their flag
 * before invoking the event, so listeners see the new state. The holder is recorded separately, by
 * GrabBegin and GrabEnd.
 */
#include "Interactable.h"

#include "InputHandler.h"
#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

namespace {

void Vibrate(const engine::Component& self, float frequency, float amplitude, const Interactor* interactor) {
    // The interactor tells which controller to shake, so without one there is nothing to do.
    if (!interactor) return;
    if (InputHandler* input = InputHandler::Instance(self.GetWorld())) {
        input->SetContollerVibration(frequency, amplitude, interactor->m_controller);
    }
}

}  // namespace

Interactor* Interactable::interactedBy() const { return m_interactedBy.Get(); }

void Interactable::Awake() {
    // Points assigned beforehand are kept, and the object then stays usable without a search.
    if (!m_interactablePoints.empty()) return;
    m_interactablePoints = GetGameObject()->GetComponentsInChildren<engine::Collider>(true);
    if (m_interactablePoints.empty()) {
        usable = false;
        engine::LogError("Grabbables cannot have zero grab points and no collider -- please add a grab point or collider.");
    }
}

void Interactable::Start() {
    // Gathered once: Highlight has no effect before this, and renderers added later are not
    // recoloured.
    renderes = GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    Highlight(false);
}

// Subclasses that override FixedUpdate must call this one to keep their ProcessInteractable
// running.
void Interactable::FixedUpdate() { ProcessInteractable(); }

void Interactable::OnSelectEnter(Interactor* interactor) {
    engine::LogDebug("OnSelectEnter");
    isSelected = true;
    Vibrate(*this, 0.05f, 0.2f, interactor);
    Highlight(false);
    m_OnSelectEnter.Invoke(interactor);
}

void Interactable::OnSelectExit(Interactor* interactor) {
    engine::LogDebug("OnSelectExit");
    isSelected = false;
    // Zero frequency and amplitude stop the vibration begun on selection.
    Vibrate(*this, 0.0f, 0.0f, interactor);
    Highlight(false);
    m_OnSelectExit.Invoke(interactor);
}

void Interactable::OnHoverEnter(Interactor* interactor) {
    engine::LogDebug("OnHoverEnter");
    // Hovering does not light the object here; a caller has to use Highlight(true), and
    // OnHoverExit clears it.
    isHovered = true;
    m_OnHoverEnter.Invoke(interactor);
}

void Interactable::OnHoverExit(Interactor* interactor) {
    engine::LogDebug("OnHoverExit");
    isHovered = false;
    Highlight(false);
    m_OnHoverExit.Invoke(interactor);
}

void Interactable::OnActivate(Interactor* interactor) {
    engine::Log("OnActivate");
    m_OnActivate.Invoke(interactor);
}

void Interactable::OnDeactivate(Interactor* interactor) {
    engine::Log("OnDeactivate");
    m_OnDeactivate.Invoke(interactor);
}

// Does not touch isSelected, so isInteracted() and isSelected change through different calls.
void Interactable::GrabBegin(Interactor* interactor) { m_interactedBy = interactor; }

void Interactable::GrabEnd() { m_interactedBy.Reset(); }

void Interactable::Highlight(bool on) {
    for (engine::MeshRenderer* renderer : renderes) {
        if (engine::Material* material = renderer->GetMaterial()) {
            // Black emission means no glow, which is how the highlight is switched off.
            material->SetColor("_EmissionColor", on ? highlightColor : engine::Color::black());
        }
    }
}

}  // namespace tower
