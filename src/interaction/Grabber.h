#pragma once
// A hand with its own rigid body, moved every physics step to the camera rig's hand anchor (with
// no rig in the scene: to the tracked controller pose in its tracking space), that carries
// Grabbables kinematically and releases them with the controller's velocity. Reads the headset
// directly, not through InputHandler.

#include <utility>
#include <vector>

#include "GripHand.h"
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
extern template class GripHand<Grabbable>;

class Grabber : public GripHand<Grabbable> {
public:
    bool m_parentHeldObject = false;
    xr::Hand m_controller = xr::Hand::Right;
    /// The tracking space the controller pose is in; the hand's parent when left empty.
    engine::Transform* m_parentTransform = nullptr;

    Grabbable* grabbedObject() const;

    void ForceRelease(Grabbable* grabbable);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void GrabBegin() override;
    void GrabEnd() override;
    virtual void MoveGrabbedObject(engine::Vector3 pos, engine::Quaternion rot, bool forceTeleport);
    virtual void OffhandGrabbed(Grabbable* grabbable);

protected:
    Grabbable* CandidateOf(const engine::Collider* other) const override;
    bool Holding() const override;

private:
    void UpdateAnchors();
    void GrabbableRelease(engine::Vector3 linearVelocity, engine::Vector3 angularVelocity);

    engine::Vector3 m_lastPos;
    engine::Quaternion m_lastRot;
    engine::Quaternion m_anchorOffsetRotation;
    engine::Vector3 m_anchorOffsetPosition;
    engine::Ref<Grabbable> m_grabbedObj;
    engine::Vector3 m_grabbedObjectPosOff;
    engine::Quaternion m_grabbedObjectRotOff;
    bool operatingWithoutCameraRig = true;
    engine::Ref<engine::Transform> m_rigAnchor;  ///< the camera rig's hand anchor it follows
    engine::MeshRenderer* render = nullptr;
};

}  // namespace tower
