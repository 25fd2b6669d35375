/*
 * Keeps the held state of an object that a hand can pick up. Awake settles the grab points and
 * Start notes whether the body is kinematic. A hand then calls GrabBegin, which makes the body
 * kinematic, and later GrabEnd, which puts the noted setting back. The grabbed collider leads to
 * the transform and body that are carried.
 */
#include "Grabbable.h"

#include "Grabber.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

Grabber* Grabbable::grabbedBy() const { return m_grabbedBy.Get(); }

engine::Transform* Grabbable::grabbedTransform() const {
    return m_grabbedCollider ? m_grabbedCollider->GetTransform() : nullptr;
}

engine::Rigidbody* Grabbable::grabbedRigidbody() const {
    return m_grabbedCollider ? m_grabbedCollider->AttachedRigidbody() : nullptr;
}

void Grabbable::Awake() {
    if (!m_grabPoints.empty()) return;
    if (auto* own = GetComponent<engine::Collider>()) {
        m_grabPoints = {own};
        return;
    }
    usable = false;
    engine::LogError("Grabbables cannot have zero grab points and no collider -- please add a grab point or collider.");
}

void Grabbable::Start() {
    if (const auto* body = GetComponent<engine::Rigidbody>()) m_grabbedKinematic = body->IsKinematic();
}

void Grabbable::GrabBegin(Grabber* hand, engine::Collider* grabPoint) {
    m_grabbedBy = hand;
    m_grabbedCollider = grabPoint;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

void Grabbable::GrabEnd(engine::Vector3 linearVelocity, engine::Vector3 angularVelocity) {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // The kinematic setting goes back first, since a kinematic body is not driven by velocity.
        body->SetIsKinematic(m_grabbedKinematic);
        body->SetVelocity(linearVelocity);
        body->SetAngularVelocity(angularVelocity);
    }
    m_grabbedBy.Reset();
    m_grabbedCollider = nullptr;
}

void Grabbable::OnDestroy() {
    // An object destroyed while held goes through its hand's normal release, which also turns the
    // grab volumes back on.
    if (Grabber* holder = m_grabbedBy.Get()) holder->ForceRelease(this);
}

}  // namespace tower
