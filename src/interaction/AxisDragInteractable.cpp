/*
 * Turns the movement of a grabbing hand into movement along one axis, between two world points
 * fixed in Start. OnSelectEnter stores the hand's offset from the object, and ProcessInteractable
 * shifts the object by however much that offset has changed along the axis, raising the drag
 * events. OnSelectExit forgets the hand and may snap to a step. While free, the object can glide
 * back to its start.
 */
#include "AxisDragInteractable.h"

#include <cmath>

#include "Interactor.h"
#include "SoundMgr.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

using engine::Vector3;

void AxisDragInteractable::Start() {
    Interactable::Start();
    LocalAxis = LocalAxis.normalized();
    // A negative length becomes a positive one along the opposite axis, with the same end point:
    // (1,0,0) with -0.5 turns into (-1,0,0) with 0.5. Step lengths and distances can then be
    // treated as positive.
    if (AxisLength < 0.0f) {
        LocalAxis = -LocalAxis;
        AxisLength = -AxisLength;
    }
    // Zero steps means continuous movement and would divide by zero here. A length of 1 with 4
    // steps gives 0.25.
    m_StepLength = Steps != 0 ? AxisLength / static_cast<float>(Steps) : 0.0f;
    m_StartPoint = GetTransform()->Position();
    m_EndPoint = m_StartPoint + GetTransform()->TransformDirection(LocalAxis) * AxisLength;
    if (!MovingRigidbody) MovingRigidbody = GetComponentInChildren<engine::Rigidbody>();
    m_CurrentStep = 0;
}

void AxisDragInteractable::OnSelectEnter(Interactor* interactor) {
    Interactable::OnSelectEnter(interactor);
    if (!interactor) return;
    // Remembered so that grabbing the object off centre doesn't make it jump to the hand.
    m_GrabbedOffset = interactor->GetTransform()->Position() - GetTransform()->Position();
    m_GrabbingInteractor = interactor;
}

void AxisDragInteractable::OnSelectExit(Interactor* interactor) {
    Interactable::OnSelectExit(interactor);
    m_GrabbingInteractor.Reset();
    if (!SnapOnlyOnRelease || Steps == 0) return;
    const Vector3 dir = GetTransform()->TransformDirection(LocalAxis);
    // Rounds to the nearest step: with a step length of 0.25, a distance of 0.6 gives 2.4, so step
    // 2 at 0.5.
    const int s = engine::Mathf::RoundToInt((GetTransform()->Position() - m_StartPoint).magnitude() / m_StepLength);
    GetTransform()->SetPosition(m_StartPoint + dir * (m_StepLength * static_cast<float>(s)));
    if (s != m_CurrentStep) {
        PlaySnap();
        OnDragStep.Invoke(s);
    }
}

void AxisDragInteractable::ProcessInteractable() {
    const Vector3 current = GetTransform()->Position();
    Vector3 p = current;
    if (isSelected) {
        const Interactor* interactor = m_GrabbingInteractor.Get();
        if (!interactor) return;
        const Vector3 dir = GetTransform()->TransformDirection(LocalAxis);
        float d = Vector3::Dot((interactor->GetTransform()->Position() - current) - m_GrabbedOffset, dir);
        // Movement under half a step rounds to zero, so the object waits while the hand's lead
        // builds up. With steps of 0.25, a lead of 0.1 does nothing and 0.15 moves a full step.
        if (Steps != 0 && !SnapOnlyOnRelease) d = engine::Mathf::Round(d / m_StepLength) * m_StepLength;
        // The sign of d picks the end point and its size the distance. MoveTowards doesn't
        // overshoot, which keeps the object between the two ends.
        p = Vector3::MoveTowards(current, d > 0.0f ? m_EndPoint : m_StartPoint, std::fabs(d));
        const float distance = (p - m_StartPoint).magnitude();
        if (Steps > 0) {
            const int s = engine::Mathf::RoundToInt(distance / m_StepLength);
            if (s != m_CurrentStep) {
                PlaySnap();
                OnDragStep.Invoke(s);
            }
            m_CurrentStep = s;
        }
        OnDragDistance.Invoke(distance);
    } else if (ReturnOnFree) {
        p = Vector3::MoveTowards(current, m_StartPoint, ReturnSpeed * GetTime().fixedDeltaTime);
    } else {
        return;
    }
    const Vector3 move = p - current;
    if (MovingRigidbody) {
        // Applies the difference, not p itself, because the body may sit on a child with a
        // position of its own.
        MovingRigidbody->MovePosition(MovingRigidbody->Position() + move);
    } else {
        GetTransform()->SetPosition(current + move);
    }
}

void AxisDragInteractable::PlaySnap() const {
    if (SoundMgr* sounds = SoundMgr::Instance(GetWorld())) sounds->PlaySound(SnapAudioClip, GetTransform()->Position(), 0.0f);
}

}  // namespace tower
