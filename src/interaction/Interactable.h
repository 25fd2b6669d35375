#pragma once
// The object side of hand interaction: hover, select (grab), activate and release notifications,
// scene events, a highlight, vibration of the holding hand and a per-physics-step hook.

#include <vector>

#include "InteractorEvent.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Color.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace tower {

class Interactor;

class Interactable : public engine::Component {
public:
    enum class MovementType : int { VelocityTracking = 0, Kinematic = 1, Instantaneous = 2 };

    InteractorEvent m_OnSelectEnter;
    InteractorEvent m_OnSelectExit;
    InteractorEvent m_OnHoverEnter;
    InteractorEvent m_OnHoverExit;
    InteractorEvent m_OnActivate;
    InteractorEvent m_OnDeactivate;
    /// The colliders distances are measured to; every collider of the object when left empty.
    std::vector<engine::Collider*> m_interactablePoints;
    engine::Color highlightColor{0.2f, 0.8f, 0.7f, 1.0f};

    const std::vector<engine::Collider*>& interactablePoints() const { return m_interactablePoints; }
    Interactor* interactedBy() const;
    bool isInteracted() const { return interactedBy() != nullptr; }
    bool isHovered = false;
    bool isSelected = false;

    /// Fails (logged, and false) when the object has no collider at all.
    bool IsUsable() const { return usable; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    virtual void OnSelectEnter(Interactor* interactor);
    virtual void OnSelectExit(Interactor* interactor);
    virtual void OnHoverEnter(Interactor* interactor);
    virtual void OnHoverExit(Interactor* interactor);
    virtual void OnActivate(Interactor* interactor);
    virtual void OnDeactivate(Interactor* interactor);
    /// Every physics step; subclasses move here.
    virtual void ProcessInteractable() {}
    virtual void GrabBegin(Interactor* interactor);
    virtual void GrabEnd();

    void Highlight(bool on);

protected:
    std::vector<engine::MeshRenderer*> renderes;

private:
    engine::Ref<Interactor> m_interactedBy;
    bool usable = true;
};

}  // namespace tower
