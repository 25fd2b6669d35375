#include "RigidbodySync.h"

#include "PoseChange.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

namespace rooms {

void RigidbodySync::Awake() {
    view = GetComponent<NetworkView>();
    body = GetComponent<engine::Rigidbody>();
    if (!view || !body) {
        engine::LogWarning("RigidbodySync(): {0} needs a NetworkView and a Rigidbody; its body stays local", Name());
        return;
    }
    view->Observe(this);
    wasKinematic = body->IsKinematic();
    lastSentPosition = GetTransform()->Position();
    lastSentRotation = GetTransform()->Rotation();
    if (!view->IsMine()) FollowOwner();
}

void RigidbodySync::FollowOwner() {
    if (following || !body) return;
    wasKinematic = body->IsKinematic();
    body->SetIsKinematic(true);
    following = true;
}

void RigidbodySync::TakeOver() {
    buffer.Clear();
    lastSentPosition = GetTransform()->Position();
    lastSentRotation = GetTransform()->Rotation();
    moving = false;
    if (!following || !body) return;
    following = false;
    body->SetIsKinematic(wasKinematic);
    body->WakeUp();
}

void RigidbodySync::FixedUpdate() {
    if (!view || !body) return;
    if (view->IsMine()) {
        if (following) TakeOver();
        return;
    }
    FollowOwner();
    if (buffer.Empty()) return;
    const auto pose = buffer.Sample(GetTime().unscaledTime - interpolationDelay);
    if (!pose) return;
    body->MovePosition(pose->position);
    body->MoveRotation(pose->rotation);
}

Observable::Send RigidbodySync::WriteState(Value& state) {
    if (!body) return Send::Nothing;
    const engine::Vector3 position = GetTransform()->Position();
    const engine::Quaternion rotation = GetTransform()->Rotation();
    const engine::Vector3 velocity = body->IsKinematic() ? engine::Vector3{} : body->Velocity();
    const engine::Vector3 angular = body->IsKinematic() ? engine::Vector3{} : body->AngularVelocity();
    const bool atRest = body->IsSleeping() || (velocity.magnitude() < restSpeed && angular.magnitude() < restAngularSpeed);
    const bool moved = PoseMoved(position, rotation, lastSentPosition, lastSentRotation);
    if (moved && !(atRest && !moving && !body->IsKinematic())) {
        lastSentPosition = position;
        lastSentRotation = rotation;
        moving = !atRest || body->IsKinematic();
        state = PoseSample{0.0, position, rotation, velocity, angular}.ToValue(true);
        return moving ? Send::Unreliable : Send::Reliable;
    }
    if (!moving) {
        // Slower than the rest speed a body still creeps (a block settling onto its neighbour);
        // once the creep adds up, the others must get the new rest pose or their tower drifts apart.
        constexpr float kRestDrift = 0.001f;      // metres
        constexpr float kRestDriftAngle = 0.5f;   // degrees
        const bool drifted = (position - lastSentPosition).sqrMagnitude() > kRestDrift * kRestDrift ||
                             engine::Quaternion::Angle(rotation, lastSentRotation) > kRestDriftAngle;
        if (!drifted || body->IsKinematic()) return Send::Nothing;
        lastSentPosition = position;
        lastSentRotation = rotation;
        state = PoseSample{0.0, position, rotation, {}, {}}.ToValue(true);
        return Send::Reliable;
    }
    if (!atRest && !body->IsKinematic()) return Send::Nothing;  // barely moving; keep waiting for rest
    moving = false;
    lastSentPosition = position;
    lastSentRotation = rotation;
    state = PoseSample{0.0, position, rotation, {}, {}}.ToValue(true);
    return Send::Reliable;
}

void RigidbodySync::ReadState(const Value& state, double receiveTime, bool snap) {
    const auto sample = PoseSample::FromValue(state, receiveTime);
    if (!sample || !body) return;
    FollowOwner();
    if (snap) {
        buffer.Snap(*sample);
        GetTransform()->SetPositionAndRotation(sample->position, sample->rotation);
    } else {
        buffer.Add(*sample);
    }
}

void RigidbodySync::OnOwnershipChanged(bool isMine) {
    if (isMine) {
        const PoseSample last = buffer.Empty() ? PoseSample{} : buffer.Latest();
        TakeOver();
        if (body && !body->IsKinematic()) {
            body->SetVelocity(last.velocity);
            body->SetAngularVelocity(last.angularVelocity);
        }
    } else {
        buffer.Clear();
        FollowOwner();
    }
}

}  // namespace rooms
