/*
 * Moves a hand to its tracked pose each physics step, brings the held object along and then feeds
 * the grip travel, which may call GrabBegin or GrabEnd. GrabBegin stores the object's pose
 * relative to the hand, and MoveGrabbedObject rebuilds the world pose from it at every move. All
 * ways of letting go end in GrabbableRelease, which hands the velocities to the object and shows
 * the hand's mesh again.
 */
#include "Grabber.h"

#include "Grabbable.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/xr/CameraRig.h"
#include "platform/xr/Headset.h"

namespace tower {

// Matches the extern declaration in the header; the template is instantiated here, where Grabbable
// is a complete type.
template class GripHand<Grabbable>;

using engine::Quaternion;
using engine::Vector3;

Grabbable* Grabber::grabbedObject() const { return m_grabbedObj.Get(); }

Grabbable* Grabber::CandidateOf(const engine::Collider* other) const {
    // The search goes up the hierarchy, so a collider on a child part counts for the Grabbable
    // above it.
    return other ? other->GetComponentInParent<Grabbable>() : nullptr;
}

bool Grabber::Holding() const { return m_grabbedObj.Get() != nullptr; }

void Grabber::Awake() {
    // The authored local pose is the hand's offset from its anchor or controller, so it has to be
    // read before UpdateAnchors first moves the hand.
    m_anchorOffsetPosition = GetTransform()->LocalPosition();
    m_anchorOffsetRotation = GetTransform()->LocalRotation();
    render = GetComponentInChildren<engine::MeshRenderer>(true);
}

void Grabber::Start() {
    m_lastPos = GetTransform()->Position();
    m_lastRot = GetTransform()->Rotation();
    if (const xr::CameraRig* rig = GetWorld().FindObjectOfType<xr::CameraRig>()) {
        m_rigAnchor = rig->HandAnchor(m_controller);
        // Stays true when there is no rig or the rig has no anchor for this hand; UpdateAnchors
        // then works from the raw controller pose.
        operatingWithoutCameraRig = !m_rigAnchor;
    }
    if (!m_parentTransform) {
        if (engine::Transform* parent = GetTransform()->Parent()) {
            m_parentTransform = parent;
        } else {
            m_parentTransform = GetWorld().CreateGameObject("GrabberTrackingSpace")->GetTransform();
        }
    }
}

void Grabber::FixedUpdate() {
    // Once a rig anchor has been followed, losing it freezes the hand instead of switching it to
    // the controller pose.
    if (!operatingWithoutCameraRig && !m_rigAnchor) return;  // the rig went
    UpdateAnchors();
}

void Grabber::UpdateAnchors() {
    const xr::Headset* headset = GetWorld().GetSystem<xr::Headset>();
    if (!headset || !m_parentTransform) return;
    const xr::ControllerState& controller = headset->Controller(m_controller);
    Vector3 position;
    Quaternion rotation;
    if (const engine::Transform* anchor = m_rigAnchor.Get()) {
        // The rig's tracking put the anchor where the controller is; a hand that rides on the
        // anchor is there already.
        const bool riding = GetTransform() == anchor || GetTransform()->IsChildOf(anchor);
        // For a riding hand the offset is already part of its world pose; applying it again would
        // shift the hand twice.
        position = riding ? GetTransform()->Position() : anchor->TransformPoint(m_anchorOffsetPosition);
        rotation = riding ? GetTransform()->Rotation() : anchor->Rotation() * m_anchorOffsetRotation;
    } else {
        position = m_parentTransform->TransformPoint(m_anchorOffsetPosition + controller.position);
        rotation = m_parentTransform->Rotation() * controller.rotation * m_anchorOffsetRotation;
    }
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->MovePosition(position);
        body->MoveRotation(rotation);
    } else {
        GetTransform()->SetPositionAndRotation(position, rotation);
    }
    // A parented object follows the hand's transform by itself, so moving it here is needed only
    // when it is not parented.
    if (!m_parentHeldObject) MoveGrabbedObject(position, rotation, false);
    m_lastPos = GetTransform()->Position();
    m_lastRot = GetTransform()->Rotation();

    // Fed last, so that a grab or release works with the pose set in this step. With the default
    // thresholds, travel going from 0.5 to 0.6 grabs, falling to 0.4 still holds, and 0.3 lets go.
    FeedGrip(controller.handTrigger);
}

void Grabber::GrabBegin() {
    // An object in another hand stays eligible only if it allows an offhand grab.
    const auto [closest, closestPoint] = candidates.Closest(
        GripPosition(), [](const Grabbable& grabbable) -> const auto& { return grabbable.grabPoints(); },
        [](const Grabbable& grabbable) { return !grabbable.isGrabbed() || grabbable.allowOffhandGrab(); });
    // Comes after the choice, since switching the volumes acts on the same candidate set. They go
    // off even when nothing was in reach and return in GrabEnd, when the grip opens.
    GrabVolumeEnable(false);
    if (!closest) return;
    if (render) render->SetEnabled(false);
    // The old holder must let go first: its release calls GrabEnd on the object, which has to come
    // before this hand's GrabBegin.
    if (Grabber* holder = closest->grabbedBy()) holder->OffhandGrabbed(closest);
    m_grabbedObj = closest;
    closest->GrabBegin(this, closestPoint);
    m_lastPos = GetTransform()->Position();
    m_lastRot = GetTransform()->Rotation();

    const engine::Transform* object = closest->GetTransform();
    if (closest->snapPosition()) {
        m_grabbedObjectPosOff = m_gripTransform ? m_gripTransform->LocalPosition() : Vector3::zero();
        if (const engine::Transform* offset = closest->snapOffset()) {
            Vector3 snap = offset->Position();
            // One authored offset serves both hands by mirroring: an x of 0.03 becomes -0.03 on
            // the left.
            if (m_controller == xr::Hand::Left) snap.x = -snap.x;
            m_grabbedObjectPosOff = m_grabbedObjectPosOff + snap;
        }
    } else {
        // The world difference is turned into the hand's frame, so the object does not jump when
        // grabbed. An unrotated hand at (1, 1, 0) and an object at (1, 1, 0.2) give (0, 0, 0.2).
        m_grabbedObjectPosOff = Quaternion::Inverse(GetTransform()->Rotation()) * (object->Position() - GetTransform()->Position());
    }
    if (closest->snapOrientation()) {
        m_grabbedObjectRotOff = m_gripTransform ? m_gripTransform->LocalRotation() : Quaternion::identity();
        if (const engine::Transform* offset = closest->snapOffset()) {
            m_grabbedObjectRotOff = offset->Rotation() * m_grabbedObjectRotOff;
        }
    } else {
        m_grabbedObjectRotOff = Quaternion::Inverse(GetTransform()->Rotation()) * object->Rotation();
    }
    // Placed at once and before parenting; with m_parentHeldObject set, UpdateAnchors makes no
    // later move that would bring a snapped object into place.
    MoveGrabbedObject(m_lastPos, m_lastRot, true);
    if (m_parentHeldObject) closest->GetTransform()->SetParent(GetTransform(), true);
}

void Grabber::MoveGrabbedObject(Vector3 pos, Quaternion rot, bool forceTeleport) {
    const Grabbable* held = m_grabbedObj.Get();
    if (!held) return;
    engine::Rigidbody* body = held->grabbedRigidbody();
    const Vector3 position = pos + rot * m_grabbedObjectPosOff;
    const Quaternion rotation = rot * m_grabbedObjectRotOff;
    if (!body) {
        held->GetTransform()->SetPositionAndRotation(position, rotation);
    } else if (forceTeleport) {
        body->GetTransform()->SetPositionAndRotation(position, rotation);
    } else {
        body->MovePosition(position);
        // Normalized because a product of several quaternions can drift from unit length through
        // rounding.
        body->MoveRotation(rotation.normalized());
    }
}

void Grabber::GrabEnd() {
    // With nothing held, as after closing the grip on empty space, only the volumes are switched
    // back on.
    if (m_grabbedObj) {
        const xr::Headset* headset = GetWorld().GetSystem<xr::Headset>();
        Vector3 linear;
        Vector3 angular;
        if (headset) {
            const xr::ControllerState& controller = headset->Controller(m_controller);
            // The tracking space's world pose: the hand's pose with the controller's local pose undone.
            const Quaternion localRotation = controller.rotation * m_anchorOffsetRotation;
            // The hand's rotation is space times local, so multiplying by the inverse of local
            // leaves space. About one axis, a hand at 120 degrees with a local 30 gives a space
            // turned by 90.
            const Quaternion spaceRotation = GetTransform()->Rotation() * Quaternion::Inverse(localRotation);
            linear = spaceRotation * controller.velocity;
            angular = spaceRotation * controller.angularVelocity;
        }
        GrabbableRelease(linear, angular);
    }
    GrabVolumeEnable(true);
}

void Grabber::GrabbableRelease(Vector3 linearVelocity, Vector3 angularVelocity) {
    Grabbable* held = m_grabbedObj.Get();
    if (!held) return;
    held->GrabEnd(linearVelocity, angularVelocity);
    if (m_parentHeldObject) held->GetTransform()->SetParent(nullptr, true);
    m_grabbedObj.Reset();
    if (render) render->SetEnabled(true);
}

void Grabber::OffhandGrabbed(Grabbable* grabbable) {
    // Skips GrabEnd, so this hand's volumes stay off until its own grip opens. The object passes
    // on without speed.
    if (m_grabbedObj == grabbable) GrabbableRelease(Vector3::zero(), Vector3::zero());
}

void Grabber::ForceRelease(Grabbable* grabbable) {
    // The first test keeps a null argument from matching an empty hand. The grip may still be
    // closed afterwards, and it must fall below grabBegin and rise again before the hand grabs
    // anew.
    if (m_grabbedObj && m_grabbedObj == grabbable) GrabEnd();
}

}  // namespace tower
