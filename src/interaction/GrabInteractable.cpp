/*
 * Makes a rigid body follow the hand that holds it and gives it the hand's recent velocity on
 * release. OnSelectEnter prepares the body, stores its pose relative to the hand and clears the
 * velocity samples. Update then computes the target pose and records one hand sample per frame,
 * and ProcessInteractable drives the body towards that target, except for instantaneous movement,
 * which Update applies itself. OnSelectExit restores the body's settings and averages the samples,
 * and LateUpdate hands the resulting velocities to the body.
 */
#include "GrabInteractable.h"

#include <cmath>

#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float DegreesToRadians = 0.017453292f;

// The hand's attach point, or the interactor's own transform when it has none; the interactor must
// not be null.
const engine::Transform* AttachOf(const Interactor* interactor) {
    return interactor->attachTransform() ? interactor->attachTransform() : interactor->GetTransform();
}

// Divides component by component, so no scale component may be zero.
Vector3 DivideByScale(Vector3 v, Vector3 scale) { return {v.x / scale.x, v.y / scale.y, v.z / scale.z}; }

}  // namespace

Interactor* GrabInteractable::selectingInteractor() const { return m_SelectingInteractor.Get(); }

void GrabInteractable::Awake() {
    Interactable::Awake();
    m_CurrentMovementType = m_MovementType;
    if (!m_RigidBody) m_RigidBody = GetComponent<engine::Rigidbody>();
    // Without a body the object can still be selected, but the grab methods return early and
    // nothing moves.
    if (!m_RigidBody) {
        engine::LogWarning("Grab Interactable does not have a required RigidBody.");
        return;
    }
    // Release restores these two values, so a kinematic setting changed after Awake is overwritten
    // when the object is let go.
    m_WasKinematic = m_RigidBody->IsKinematic();
    m_UsedGravity = m_RigidBody->UseGravity();
}

// Gives the point where the body's centre of mass should be, not its origin.
Vector3 GrabInteractable::GetWorldAttachPosition(const Interactor* interactor) const {
    const engine::Transform* attach = AttachOf(interactor);
    return attach->Position() + attach->Rotation() * m_InteractorLocalPosition;
}

Quaternion GrabInteractable::GetWorldAttachRotation(const Interactor* interactor) const {
    return AttachOf(interactor)->Rotation() * m_InteractorLocalRotation;
}

// Stores where the centre of mass lies as seen from the grab point, in the grab point's own axes.
// If the grab point is 0.1 ahead of the centre along z, the offset is (0, 0, -0.1), and an
// unrotated hand of unit scale at (1, 1, 1) wants the centre at (1, 1, 0.9). Without an attach
// transform the offset is zero and the centre goes to the hand.
void GrabInteractable::UpdateInteractorLocalPose(const Interactor* interactor) {
    const engine::Transform* ref = m_AttachTransform ? m_AttachTransform : GetTransform();
    const Vector3 centre = m_RigidBody->WorldCenterOfMass();
    const Vector3 point = m_AttachTransform ? m_AttachTransform->Position() : centre;
    const Vector3 offset = ref->InverseTransformDirection(centre - point);
    m_InteractorLocalPosition = DivideByScale(offset, AttachOf(interactor)->LossyScale());
    // This equals the inverse of the grab point's rotation times the body's, so applying it after
    // the hand's rotation lines the grab point up with the hand.
    m_InteractorLocalRotation =
        Quaternion::Inverse(Quaternion::Inverse(m_RigidBody->Rotation()) * ref->Rotation());
}

void GrabInteractable::OnSelectEnter(Interactor* interactor) {
    if (!interactor) return;
    Interactable::OnSelectEnter(interactor);
    if (!m_RigidBody) return;
    // When a second hand takes over, the object has already been unparented, so the parent saved
    // at the first grab must be kept.
    if (!m_SelectingInteractor) {
        m_OriginalSceneParent = GetTransform()->Parent();
        GetTransform()->SetParent(nullptr, true);
    }
    m_SelectingInteractor = interactor;
    // Only kinematic movement makes the body kinematic; velocity tracking needs one that responds
    // to velocities.
    m_RigidBody->SetIsKinematic(m_CurrentMovementType == MovementType::Kinematic);
    m_RigidBody->SetUseGravity(false);
    m_RigidBody->SetDrag(0.0f);
    m_RigidBody->SetAngularDrag(0.0f);
    m_DetachVelocity = Vector3::zero();
    m_DetachAngularVelocity = Vector3::zero();
    UpdateInteractorLocalPose(interactor);
    if (m_AttachEaseInTime > 0.0f) {
        // The ease starts from the object's present pose, so it glides to the hand instead of
        // jumping.
        m_TargetWorldPosition = m_RigidBody->WorldCenterOfMass();
        m_TargetWorldRotation = GetTransform()->Rotation();
        m_CurrentAttachEaseTime = 0.0f;
    }
    const engine::Transform* attach = AttachOf(interactor);
    // Starting from the current hand pose keeps the first sample from measuring a jump since an
    // earlier grab.
    m_LastPosition = attach->Position();
    m_LastRotation = attach->Rotation();
    // A zero time marks an empty slot, which ends the averaging in GetSmoothedVelocityValue.
    m_ThrowSmoothingFrameTimes.fill(0.0f);
    m_ThrowSmoothingVelocityFrames.fill(Vector3::zero());
    m_ThrowSmoothingAngularVelocityFrames.fill(Vector3::zero());
    m_ThrowSmoothingCurrentFrame = 0;
}

void GrabInteractable::OnSelectExit(Interactor* interactor) {
    Interactable::OnSelectExit(interactor);
    if (!m_RigidBody) return;
    if (m_RetainTransformParent) GetTransform()->SetParent(m_OriginalSceneParent, true);
    m_RigidBody->SetIsKinematic(m_WasKinematic);
    m_RigidBody->SetUseGravity(m_UsedGravity || m_GravityOnDetach);
    m_CurrentMovementType = m_MovementType;
    m_SelectingInteractor.Reset();
    // The velocities are worked out now, while the samples are fresh, and applied in LateUpdate.
    m_DetachInLateUpdate = true;
    if (m_ThrowOnDetach) {
        m_DetachVelocity = GetSmoothedVelocityValue(m_ThrowSmoothingVelocityFrames) * m_ThrowVelocityScale;
        m_DetachAngularVelocity =
            GetSmoothedVelocityValue(m_ThrowSmoothingAngularVelocityFrames) * m_ThrowAngularVelocityScale;
    }
}

void GrabInteractable::Update() {
    if (!isSelected || !m_RigidBody) return;
    const Interactor* interactor = m_SelectingInteractor.Get();
    if (interactor) UpdateTarget(GetTime().unscaledDeltaTime);
    if (interactor) UpdateThrowSmoothing(interactor);
    // Runs after UpdateTarget so that the transform gets this frame's target.
    if (m_CurrentMovementType == MovementType::Instantaneous) PerformInstantaneousUpdate();
}

void GrabInteractable::UpdateTarget(float timeDelta) {
    const Interactor* interactor = m_SelectingInteractor.Get();
    const Vector3 attachPosition = GetWorldAttachPosition(interactor);
    const Quaternion attachRotation = GetWorldAttachRotation(interactor);
    if (m_AttachEaseInTime > 0.0f && m_CurrentAttachEaseTime <= m_AttachEaseInTime) {
        // The fraction grows from 0 towards 1 and is applied to the already moved target, so the
        // approach speeds up. With an ease of 0.15 seconds and frames of 0.05, fractions of about
        // 0, 0.33 and 0.67 leave 100, 67 and 22 percent of the distance to a still hand.
        const float f = m_CurrentAttachEaseTime / m_AttachEaseInTime;
        m_TargetWorldPosition = Vector3::Lerp(m_TargetWorldPosition, attachPosition, f);
        m_TargetWorldRotation = Quaternion::Slerp(m_TargetWorldRotation, attachRotation, f);
        m_CurrentAttachEaseTime += timeDelta;
        return;
    }
    if (m_SmoothPosition) {
        // The first step depends on frame time, the second does not. With an amount of 5, a frame
        // of 0.02 seconds and a tightening of 0.5, 10 percent of the gap closes, then half of the
        // rest, leaving 45 percent.
        m_TargetWorldPosition = Vector3::Lerp(m_TargetWorldPosition, attachPosition, m_SmoothPositionAmount * timeDelta);
        m_TargetWorldPosition = Vector3::Lerp(m_TargetWorldPosition, attachPosition, m_TightenPosition);
    } else {
        m_TargetWorldPosition = attachPosition;
    }
    if (m_SmoothRotation) {
        m_TargetWorldRotation = Quaternion::Slerp(m_TargetWorldRotation, attachRotation, m_SmoothRotationAmount * timeDelta);
        m_TargetWorldRotation = Quaternion::Slerp(m_TargetWorldRotation, attachRotation, m_TightenRotation);
    } else {
        m_TargetWorldRotation = attachRotation;
    }
}

void GrabInteractable::UpdateThrowSmoothing(const Interactor* interactor) {
    const engine::Transform* attach = AttachOf(interactor);
    const float frameTime = GetTime().deltaTime;
    const int k = m_ThrowSmoothingCurrentFrame;
    m_ThrowSmoothingFrameTimes[k] = static_cast<float>(GetTime().time);
    m_ThrowSmoothingVelocityFrames[k] = (attach->Position() - m_LastPosition) / frameTime;
    const Vector3 euler = (attach->Rotation() * Quaternion::Inverse(m_LastRotation)).eulerAngles();
    // Euler angles can come out near 360 for a small backward turn, so each is taken the short way
    // round: 350 becomes -10. Over 0.02 seconds that is -500 degrees, or about -8.7 radians, per
    // second.
    const Vector3 shortest{engine::Mathf::DeltaAngle(0.0f, euler.x), engine::Mathf::DeltaAngle(0.0f, euler.y),
                           engine::Mathf::DeltaAngle(0.0f, euler.z)};
    m_ThrowSmoothingAngularVelocityFrames[k] = shortest / frameTime * DegreesToRadians;
    m_ThrowSmoothingCurrentFrame = (k + 1) % k_ThrowSmoothingFrameCount;
    m_LastPosition = attach->Position();
    m_LastRotation = attach->Rotation();
}

Vector3 GrabInteractable::GetSmoothedVelocityValue(const std::array<Vector3, k_ThrowSmoothingFrameCount>& frames) const {
    float sum = 0.0f;
    Vector3 acc;
    const float now = static_cast<float>(GetTime().time);
    for (int n = 0; n < k_ThrowSmoothingFrameCount; ++n) {
        // Steps back from the newest sample. The extra addition is needed because % keeps the sign
        // in C++: with the next slot at 0, the first index is -1, which becomes 19.
        const int s = ((m_ThrowSmoothingCurrentFrame - n - 1) % k_ThrowSmoothingFrameCount + k_ThrowSmoothingFrameCount) %
                      k_ThrowSmoothingFrameCount;
        if (m_ThrowSmoothingFrameTimes[s] == 0.0f) break;
        const float age = now - m_ThrowSmoothingFrameTimes[s];
        const float weight = m_ThrowSmoothingCurve(engine::Mathf::Clamp01(1.0f - age / m_ThrowSmoothingDuration));
        acc = acc + frames[s] * weight;
        sum += weight;
        // Tested after adding, so the first sample older than the window still counts, with the
        // curve's weight at 0, and ends the walk.
        if (age > m_ThrowSmoothingDuration) break;
    }
    // A zero sum means no samples or no weight, and gives no throw instead of a division by zero.
    return sum > 0.0f ? acc / sum : Vector3::zero();
}

void GrabInteractable::ProcessInteractable() {
    if (!isSelected || !m_RigidBody) return;
    switch (m_CurrentMovementType) {
        case MovementType::VelocityTracking:
            PerformVelocityTrackingUpdate(GetTime().unscaledDeltaTime);
            break;
        case MovementType::Kinematic:
            PerformKinematicUpdate();
            break;
        // Already applied in Update.
        case MovementType::Instantaneous:
            break;
    }
}

void GrabInteractable::PerformVelocityTrackingUpdate(float timeDelta) {
    if (m_TrackPosition) {
        Vector3 velocity = m_RigidBody->Velocity() * k_VelocityPredictionFactor;
        // The speed that would close the gap in one step, added to 60 percent of the present
        // velocity. A gap of 0.1 over 0.02 seconds gives 5, so a body moving at 1 the same way is
        // set to 5.6.
        const Vector3 v = (m_TargetWorldPosition - m_RigidBody->WorldCenterOfMass()) / timeDelta;
        // A zero time step with no gap in x gives 0/0, and the correction is then dropped.
        if (!std::isnan(v.x)) velocity = velocity + v;
        m_RigidBody->SetVelocity(velocity);
    }
    if (m_TrackRotation) {
        Vector3 angular = m_RigidBody->AngularVelocity() * k_VelocityPredictionFactor;
        const Quaternion q = m_TargetWorldRotation * Quaternion::Inverse(m_RigidBody->Rotation());
        float angle = 0.0f;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        // Takes the shorter way round, so 350 degrees becomes -10.
        if (angle > 180.0f) angle -= 360.0f;
        // With no turn left there is no meaningful axis to rotate about.
        if (std::fabs(angle) > std::numeric_limits<float>::denorm_min()) {
            const Vector3 w = axis * (angle * DegreesToRadians / timeDelta);
            if (!std::isnan(w.x)) angular = angular + w * k_AngularVelocityDamping;
        }
        m_RigidBody->SetAngularVelocity(angular);
    }
}

void GrabInteractable::PerformKinematicUpdate() {
    if (m_TrackPosition) {
        const Vector3 delta = m_TargetWorldPosition - m_RigidBody->WorldCenterOfMass();
        m_RigidBody->SetVelocity(Vector3::zero());
        // The target is for the centre of mass but the move is for the body's origin, so the
        // origin is shifted by the centre's gap.
        m_RigidBody->MovePosition(m_RigidBody->Position() + delta);
    }
    if (m_TrackRotation) {
        m_RigidBody->SetAngularVelocity(Vector3::zero());
        m_RigidBody->MoveRotation(m_TargetWorldRotation.normalized());
    }
}

void GrabInteractable::PerformInstantaneousUpdate() {
    if (m_TrackPosition) GetTransform()->SetPosition(m_TargetWorldPosition);
    if (m_TrackRotation) GetTransform()->SetRotation(m_TargetWorldRotation);
}

void GrabInteractable::LateUpdate() {
    if (!m_DetachInLateUpdate) return;
    // An object grabbed again before LateUpdate must not get the old throw, so only the flag is
    // cleared.
    if (!m_SelectingInteractor && m_ThrowOnDetach && m_RigidBody) {
        m_RigidBody->SetVelocity(m_DetachVelocity);
        m_RigidBody->SetAngularVelocity(m_DetachAngularVelocity);
    }
    m_DetachInLateUpdate = false;
}

// Position and rotation each follow their tracking flag, and the matching velocity is zeroed so
// the object does not carry on moving. The stored target is left alone, so a held object is drawn
// back to the hand.
void GrabInteractable::Teleport(const engine::Transform* teleportTransform) {
    if (!teleportTransform || !m_RigidBody) return;
    if (m_TrackPosition) {
        const Vector3 translation = teleportTransform->Position() - m_RigidBody->WorldCenterOfMass();
        m_RigidBody->SetVelocity(Vector3::zero());
        GetTransform()->Translate(translation, true);
    }
    if (m_TrackRotation) {
        m_RigidBody->SetAngularVelocity(Vector3::zero());
        GetTransform()->SetRotation(teleportTransform->Rotation());
    }
}

}  // namespace tower
