#pragma once
// A hand with its own rigid body, moved to the tracked controller pose every physics step, that
// carries Grabbables kinematically and releases them with the controller's velocity. Reads the
// headset directly, not through InputHandler.

#include <utility>
#include <vector>

#include "TriggerCandidates.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/xr/Controller.h"

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace tower {

class Grabbable;

class Grabber : public engine::Component {
public:
    float grabBegin = 0.55f;
    float grabEnd = 0.35f;
    bool m_parentHeldObject = false;
    engine::Transform* m_gripTransform = nullptr;
    std::vector<engine::Collider*> m_grabVolumes;
    xr::Hand m_controller = xr::Hand::Right;
    /// The tracking space the controller pose is in; the hand's parent when left empty.
    engine::Transform* m_parentTransform = nullptr;

    Grabbable* grabbedObject() const;
    bool GrabVolumeEnabled() const { return m_grabVolumeEnabled; }
    const std::vector<TriggerCandidates<Grabbable>::Entry>& Candidates() const { return m_grabCandidates.Entries(); }

    void ForceRelease(Grabbable* grabbable);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;

    virtual void GrabBegin();
    void GrabEnd();
    virtual void MoveGrabbedObject(engine::Vector3 pos, engine::Quaternion rot, bool forceTeleport);
    virtual void GrabVolumeEnable(bool enabled);
    virtual void OffhandGrabbed(Grabbable* grabbable);

private:
    void UpdateAnchors();
    void GrabbableRelease(engine::Vector3 linearVelocity, engine::Vector3 angularVelocity);

    bool m_grabVolumeEnabled = true;
    engine::Vector3 m_lastPos;
    engine::Quaternion m_lastRot;
    engine::Quaternion m_anchorOffsetRotation;
    engine::Vector3 m_anchorOffsetPosition;
    float m_prevFlex = 0.0f;
    engine::Ref<Grabbable> m_grabbedObj;
    engine::Vector3 m_grabbedObjectPosOff;
    engine::Quaternion m_grabbedObjectRotOff;
    TriggerCandidates<Grabbable> m_grabCandidates;
    bool operatingWithoutCameraRig = true;
    engine::MeshRenderer* render = nullptr;
};

}  // namespace tower
