/*
 * Turns a rigid body by the angle the grabbing hand sweeps around an axis. Each step projects the
 * hand's direction from the body onto the plane across the axis, measures the signed angle from
 * the previous projection and adds it to outAngle. The body's rotation is then rebuilt from its
 * starting rotation plus that total, so rounding in the body's pose does not build up. Start must
 * run first, since it fixes the starting rotation and the plane.
 */
#include "RotationInteractable.h"

#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Expects a non-null interactor; its own transform stands in when it has no attach point.
const engine::Transform* AttachOf(const Interactor* interactor) {
    return interactor->attachTransform() ? interactor->attachTransform() : interactor->GetTransform();
}

}  // namespace

void RotationInteractable::Start() {
    Interactable::Start();
    if (!RotatingRigidbody) RotatingRigidbody = GetComponentInChildren<engine::Rigidbody>();
    outAngle = 0.0f;
    if (!RotatingRigidbody) {
        engine::LogError("RotationInteractable::Start(): {0} has no rigid body to turn", Name());
        return;
    }
    start = RotatingRigidbody->Rotation();
    if (const engine::Transform* parent = RotatingRigidbody->GetTransform()->Parent()) {
        // Computed once, so the plane does not follow a parent that is rotated after Start.
        worldPlaneNormal = parent->LocalToWorldMatrix().MultiplyVector(LocalRotationAxis).normalized();
    }
}

Vector3 RotationInteractable::ComputeToTransformProjected(const engine::Transform* x) const {
    // Normalizing drops the hand's distance, so only its direction around the body affects the
    // turn.
    const Vector3 v = (x->Position() - RotatingRigidbody->Position()).normalized();
    if (v.sqrMagnitude() > 0.0f) return Vector3::ProjectOnPlane(v, worldPlaneNormal).normalized();
    engine::LogError("ComputeToTransformProjected(): the hand must keep a minimum distance from the centre of {0}", Name());
    return Vector3::zero();
}

void RotationInteractable::ComputeAngle(const Interactor* interactor) {
    const Vector3 p = ComputeToTransformProjected(AttachOf(interactor));
    if (p == lastHandProjected) return;
    // Angle is unsigned and at most 180 degrees, so each step is taken as the shorter way round.
    // Summing small steps is what lets the total pass a full turn: 350 plus a step of 20 gives
    // 370, not 10.
    const float g = Vector3::Angle(lastHandProjected, p);
    if (g > 0.0f) {
        const Vector3 cross = Vector3::Cross(lastHandProjected, p).normalized();
        // The cross product points along the plane normal for a turn in the positive sense and
        // against it for the other, which supplies the sign Angle lacks.
        outAngle += Vector3::Dot(worldPlaneNormal, cross) >= 0.0f ? g : -g;
    }
    lastHandProjected = p;
}

void RotationInteractable::ApplyTurn() {
    const Quaternion rotation = start * Quaternion::AngleAxis(outAngle, LocalRotationAxis);
    if (RotatingRigidbody) {
        RotatingRigidbody->MoveRotation(rotation);
    } else {
        GetTransform()->SetRotation(rotation);
    }
}

void RotationInteractable::OnSelectEnter(Interactor* interactor) {
    if (interactor && RotatingRigidbody) {
        m_GrabbingInteractor = interactor;
        // Taking the hand's present direction as the reference makes the following ComputeAngle
        // add nothing, so grabbing at a new spot does not turn the wheel.
        lastHandProjected = ComputeToTransformProjected(AttachOf(interactor));
        ComputeAngle(interactor);
        ApplyTurn();
    }
    Interactable::OnSelectEnter(interactor);
}

void RotationInteractable::ProcessInteractable() {
    if (!isSelected || !RotatingRigidbody) return;
    const Interactor* interactor = m_GrabbingInteractor.Get();
    if (!interactor) return;
    ComputeAngle(interactor);
    engine::Log("outAngle:{0}", outAngle);
    ApplyTurn();
}

void RotationInteractable::OnSelectExit(Interactor* interactor) {
    // The base class handles the release while the grabbing interactor is still recorded; it is
    // cleared afterwards.
    Interactable::OnSelectExit(interactor);
    m_GrabbingInteractor.Reset();
}

}  // namespace tower
