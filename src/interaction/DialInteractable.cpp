/*
 * Turns a held dial by measuring, in each ProcessInteractable call, the signed angle between a
 * fixed start direction and the direction the hand asks for. Start makes a still copy of the
 * dial's transform that defines angle zero, and OnSelectEnter makes a temporary transform that
 * carries the unsnapped pose while held. The clamped angle is rounded to a step either during the
 * turn or on release, depending on SnapOnRelease. OnSelectExit does the release snap and destroys
 * the temporary object.
 */
#include "DialInteractable.h"

#include "Interactor.h"
#include "SoundMgr.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

using engine::Quaternion;
using engine::Vector3;

// Past the maximum, the closer end wins and a tie goes to the maximum. With a maximum of 90, an
// angle of 300 is 60 from zero and 210 from the maximum, so it gives 0, while 200 gives 90.
float DialInteractable::ClampToRange(float angle, float maximum) {
    if (angle <= maximum) return angle;
    return 360.0f - angle < angle - maximum ? 0.0f : maximum;
}

void DialInteractable::Start() {
    Interactable::Start();
    LocalRotationAxis = LocalRotationAxis.normalized();
    LocalAxisStart = LocalAxisStart.normalized();
    if (!RotatingRigidbody) RotatingRigidbody = GetComponentInChildren<engine::Rigidbody>();
    m_CurrentAngle = 0.0f;
    // The copy is a sibling of the dial, so it follows the parent but not the dial's own turning,
    // which keeps the zero direction fixed.
    engine::GameObject* copy = GetWorld().CreateGameObject("Dial_Start_Copy");
    copy->GetTransform()->SetParent(GetTransform()->Parent(), false);
    copy->GetTransform()->SetLocalRotation(GetTransform()->LocalRotation());
    copy->GetTransform()->SetLocalPosition(GetTransform()->LocalPosition());
    m_OriginalTransform = copy->GetTransform();
    // Computed only here, so Steps and RotationAngleMaximum must be set before Start.
    m_StepSize = Steps > 0 ? RotationAngleMaximum / static_cast<float>(Steps) : 0.0f;
}

void DialInteractable::OnSelectEnter(Interactor* interactor) {
    if (interactor) {
        m_GrabbedRotation = interactor->GetTransform()->Rotation();
        m_GrabbingInteractor = interactor;
        engine::GameObject* sync = GetWorld().CreateGameObject("TEMP_DialSyncTransform");
        const engine::Transform* from = GetTransform();
        // The body may sit on a child object, so its pose, not the dial's, is the one to track
        // when there is a body.
        if (RotatingRigidbody) {
            sync->GetTransform()->SetPositionAndRotation(RotatingRigidbody->Position(), RotatingRigidbody->Rotation());
        } else {
            sync->GetTransform()->SetPositionAndRotation(from->Position(), from->Rotation());
        }
        m_SyncTransform = sync->GetTransform();
    }
    Interactable::OnSelectEnter(interactor);
}

void DialInteractable::ProcessInteractable() {
    if (!isSelected) return;
    const Interactor* interactor = m_GrabbingInteractor.Get();
    engine::Transform* sync = m_SyncTransform.Get();
    const engine::Transform* original = m_OriginalTransform.Get();
    if (!interactor || !sync || !original) return;
    const engine::Transform* hand = interactor->GetTransform();

    m_StartingWorldAxis = original->TransformDirection(LocalAxisStart);
    const Vector3 start = m_StartingWorldAxis;
    const Vector3 axisNow = sync->TransformDirection(LocalAxisStart);
    const Vector3 normal = sync->TransformDirection(LocalRotationAxis);

    // Twist mode applies the hand's rotation since the previous call to the tracked axis; pull
    // mode aims straight at the hand's position.
    const Vector3 direction = DialType == InteractionType::ControllerRotation
                                  ? (hand->Rotation() * Quaternion::Inverse(m_GrabbedRotation)) * axisNow
                                  : (hand->Position() - GetTransform()->Position()).normalized();
    float a = Vector3::SignedAngle(start, direction, normal);
    // Brings the signed angle into 0..360 before clamping, so -60 becomes 300.
    if (a < 0.0f) a += 360.0f;
    a = ClampToRange(a, RotationAngleMaximum);

    float f = a;
    if (!SnapOnRelease && Steps > 0) {
        // With a step size of 45, an angle of 100 rounds to step 2 and so to 90 degrees.
        const int s = engine::Mathf::RoundToInt(a / m_StepSize);
        f = static_cast<float>(s) * m_StepSize;
        if (!engine::Mathf::Approximately(f, m_CurrentAngle)) {
            PlaySnap();
            // Listeners get the new step as the argument, while CurrentStep and CurrentAngle still
            // hold the previous values.
            OnDialStepChanged.Invoke(s);
            OnDialChanged.Invoke(this);
            m_CurrentStep = s;
        }
    }

    const Vector3 unsnapped = Quaternion::AngleAxis(a, normal) * start;
    const Quaternion tracked = Quaternion::AngleAxis(Vector3::SignedAngle(axisNow, unsnapped, normal), normal) * sync->Rotation();

    m_CurrentAngle = f;
    OnDialAngleChanged.Invoke(f);
    OnDialChanged.Invoke(this);

    const Vector3 snapped = Quaternion::AngleAxis(f, normal) * start;
    ApplyRotation(Quaternion::AngleAxis(Vector3::SignedAngle(axisNow, snapped, normal), normal) * sync->Rotation());

    // The unsnapped pose is kept so that small turns add up across calls; starting from the
    // snapped pose would lose each turn smaller than half a step.
    sync->SetRotation(tracked);
    // The tracked pose already contains this turn, so the next call must measure only what follows
    // it.
    m_GrabbedRotation = hand->Rotation();
}

void DialInteractable::OnSelectExit(Interactor* interactor) {
    Interactable::OnSelectExit(interactor);
    m_GrabbingInteractor.Reset();
    if (SnapOnRelease && Steps > 0) {
        const Vector3 current = GetTransform()->TransformDirection(LocalAxisStart);
        const Vector3 normal = GetTransform()->TransformDirection(LocalRotationAxis);
        float b = Vector3::SignedAngle(m_StartingWorldAxis, current, normal);
        if (b < 0.0f) b += 360.0f;
        // With a step size of 90, a release at 130 rounds to step 1, and the dial turns back by 40
        // degrees.
        const int s = engine::Mathf::RoundToInt(b / m_StepSize);
        const float angle = static_cast<float>(s) * m_StepSize;
        if (angle != m_CurrentAngle) {
            PlaySnap();
            OnDialStepChanged.Invoke(s);
            OnDialChanged.Invoke(this);
            m_CurrentStep = s;
        }
        const Vector3 goal = Quaternion::AngleAxis(angle, normal) * m_StartingWorldAxis;
        const float c = Vector3::SignedAngle(current, goal, normal);
        const Quaternion turn = Quaternion::AngleAxis(c, normal);
        if (RotatingRigidbody) {
            RotatingRigidbody->MoveRotation(turn * RotatingRigidbody->Rotation());
        } else {
            GetTransform()->SetRotation(turn * GetTransform()->Rotation());
        }
        m_CurrentAngle = angle;
    }
    if (engine::Transform* sync = m_SyncTransform.Get()) GetWorld().Destroy(sync->GetGameObject());
    m_SyncTransform.Reset();
}

void DialInteractable::ApplyRotation(const Quaternion& rotation) {
    if (RotatingRigidbody) {
        RotatingRigidbody->MoveRotation(rotation);
    } else {
        GetTransform()->SetRotation(rotation);
    }
}

void DialInteractable::PlaySnap() const {
    if (SoundMgr* sounds = SoundMgr::Instance(GetWorld())) sounds->PlaySound(SnapAudioClip, GetTransform()->Position(), 0.0f);
}

}  // namespace tower
