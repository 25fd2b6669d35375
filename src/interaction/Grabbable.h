#pragma once
// The object side of the Grabber pair: carried kinematically while held, released with the
// velocities the grabber hands over.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace tower {

class Grabber;

class Grabbable : public engine::Component {
public:
    bool m_allowOffhandGrab = true;
    bool m_snapPosition = false;
    bool m_snapOrientation = false;
    engine::Transform* m_snapOffset = nullptr;
    /// Colliders that count for distance; the object's own collider when left empty.
    std::vector<engine::Collider*> m_grabPoints;

    bool allowOffhandGrab() const { return m_allowOffhandGrab; }
    bool snapPosition() const { return m_snapPosition; }
    bool snapOrientation() const { return m_snapOrientation; }
    engine::Transform* snapOffset() const { return m_snapOffset; }
    const std::vector<engine::Collider*>& grabPoints() const { return m_grabPoints; }
    Grabber* grabbedBy() const;
    bool isGrabbed() const { return grabbedBy() != nullptr; }
    engine::Transform* grabbedTransform() const;
    engine::Rigidbody* grabbedRigidbody() const;
    bool IsUsable() const { return usable; }

    virtual void GrabBegin(Grabber* hand, engine::Collider* grabPoint);
    /// m/s and rad/s, world space.
    virtual void GrabEnd(engine::Vector3 linearVelocity, engine::Vector3 angularVelocity);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool m_grabbedKinematic = false;
    engine::Collider* m_grabbedCollider = nullptr;
    engine::Ref<Grabber> m_grabbedBy;
    bool usable = true;
};

}  // namespace tower
