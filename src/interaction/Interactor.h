#pragma once
// One per hand: collects the interactables its trigger volumes touch, highlights the closest,
// grabs it when the grip closes past grabBegin and lets go when it opens past grabEnd.

#include "GripHand.h"
#include "InputHandler.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace tower {

class Interactable;
extern template class GripHand<Interactable>;

class Interactor : public GripHand<Interactable> {
public:
    engine::Transform* m_AttachTransform = nullptr;
    InputHandler::ControllerType m_controller = InputHandler::ControllerType::Right;

    engine::Transform* attachTransform() const { return m_AttachTransform; }
    Interactable* interactedObject() const;
    Interactable* hoveredObject() const;

    void Start() override;
    void FixedUpdate() override;

    void GrabBegin() override;
    void GrabEnd() override;
    void Release();
    /// Another hand takes `interactable`: let it go without a select-exit.
    void Offhand(Interactable* interactable);
    Interactable* GetClosestInteractable() const;
    engine::MeshRenderer* GetInteractorRendering() const;

protected:
    Interactable* CandidateOf(const engine::Collider* other) const override;
    void CandidateEntered(Interactable& interactable) override;
    void CandidateLeft(Interactable& interactable, bool wasCounted) override;
    bool Holding() const override;

private:
    engine::Ref<Interactable> m_interactedObj;
    engine::Ref<Interactable> m_hoveredObj;
    engine::MeshRenderer* render = nullptr;
};

}  // namespace tower
