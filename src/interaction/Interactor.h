#pragma once
// One per hand: collects the interactables its trigger volumes touch, highlights the closest,
// grabs it when the grip closes past grabBegin and lets go when it opens past grabEnd.

#include <map>
#include <vector>

#include "InputHandler.h"
#include "TriggerCandidates.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace tower {

class Interactable;

class Interactor : public engine::Component {
public:
    engine::Transform* m_AttachTransform = nullptr;
    float grabBegin = 0.55f;  ///< grip travel 0..1
    float grabEnd = 0.35f;    ///< grip travel 0..1
    std::vector<engine::Collider*> m_grabVolumes;
    engine::Transform* m_gripTransform = nullptr;
    InputHandler::ControllerType m_controller = InputHandler::ControllerType::Right;

    engine::Transform* attachTransform() const { return m_AttachTransform; }
    Interactable* interactedObject() const;
    Interactable* hoveredObject() const;
    /// Trigger overlaps per candidate, in enumeration order.
    const std::vector<TriggerCandidates<Interactable>::Entry>& Candidates() const { return m_Candidates.Entries(); }
    bool VolumeEnabled() const { return m_VolumeEnabled; }
    float PrevFlex() const { return m_prevFlex; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;

    virtual void GrabBegin();
    void GrabEnd();
    void Release();
    /// Another hand takes `interactable`: let it go without a select-exit.
    void Offhand(Interactable* interactable);
    virtual void GrabVolumeEnable(bool enabled);
    Interactable* GetClosestInteractable() const;
    engine::MeshRenderer* GetInteractorRendering() const;

private:
    bool m_VolumeEnabled = true;
    float m_prevFlex = 0.0f;
    engine::Ref<Interactable> m_interactedObj;
    engine::Ref<Interactable> m_hoveredObj;
    TriggerCandidates<Interactable> m_Candidates;
    engine::MeshRenderer* render = nullptr;
};

}  // namespace tower
