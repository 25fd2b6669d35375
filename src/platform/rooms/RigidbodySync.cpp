/*
 * Moves a body's pose from the peer that owns it to the peers that follow it. On the owner,
 * WriteState compares the pose with the last one sent and picks no send, an unreliable one or a
 * reliable one. On a follower, ReadState fills the buffer and FixedUpdate plays it back a little
 * late on a kinematic body. FollowOwner and TakeOver switch between the two roles, and the
 * following flag keeps each switch from being applied twice.
 */
#include "RigidbodySync.h"

#include "PoseChange.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

namespace rooms {

void RigidbodySync::Awake() {
    view = GetComponent<NetworkView>();
    body = GetComponent<engine::Rigidbody>();
    // Without both components nothing is observed, and the null checks in the other methods turn
    // them into no-ops.
    if (!view || !body) {
        engine::LogWarning("RigidbodySync(): {0} needs a NetworkView and a Rigidbody; its body stays local", Name());
        return;
    }
    view->Observe(this);
    wasKinematic = body->IsKinematic();
    lastSentPosition = lastReliablePosition = GetTransform()->Position();
    lastSentRotation = lastReliableRotation = GetTransform()->Rotation();
    if (!view->IsMine()) FollowOwner();
}

void RigidbodySync::FollowOwner() {
    if (following || !body) return;
    // Read again at each switch, so a kinematic setting changed while this copy owned the body is
    // the one TakeOver restores. The guard above matters here: a second pass would read the forced
    // true and lose the real setting.
    wasKinematic = body->IsKinematic();
    body->SetIsKinematic(true);
    following = true;
}

void RigidbodySync::TakeOver() {
    // The buffer and send history are reset even when this copy was not following, so the first
    // WriteState as owner measures movement from the present pose and not from one sent long ago.
    buffer.Clear();
    lastSentPosition = lastReliablePosition = GetTransform()->Position();
    lastSentRotation = lastReliableRotation = GetTransform()->Rotation();
    streaming = false;
    if (!following || !body) return;
    following = false;
    body->SetIsKinematic(wasKinematic);
    body->WakeUp();
}

void RigidbodySync::FixedUpdate() {
    if (!view || !body) return;
    if (view->IsMine()) {
        // Ownership can be found changed here before OnOwnershipChanged has run; either path ends
        // in the same state.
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
    const bool kinematic = body->IsKinematic();
    const engine::Vector3 velocity = kinematic ? engine::Vector3{} : body->Velocity();
    const engine::Vector3 angular = kinematic ? engine::Vector3{} : body->AngularVelocity();
    // A kinematic body reports zero velocities above, so speed says nothing about it; it never
    // counts as at rest and streams on movement alone.
    const bool atRest = !kinematic && (body->IsSleeping() ||
                                       (velocity.magnitude() < restSpeed && angular.magnitude() < restAngularSpeed));
    if (!atRest && PoseMoved(position, rotation, lastSentPosition, lastSentRotation)) {
        lastSentPosition = position;
        lastSentRotation = rotation;
        streaming = true;
        state = PoseSample{0.0, position, rotation, velocity, angular}.ToValue(true);
        return Send::Unreliable;
    }
    // The stream of poses stopped, at rest or barely moving: any of its poses may have been lost,
    // so the pose it stopped at goes once more, reliably. Slower than the rest speed a body still
    // creeps (a block settling onto its neighbour); once the creep adds up, the others get the new
    // pose the same way, or their tower drifts apart.
    constexpr float kRestDrift = 0.001f;     // metres
    constexpr float kRestDriftAngle = 0.5f;  // degrees
    // Measured from the last reliable pose, not from the previous call, so tiny steps add up: at
    // 0.0004 m a call, the third call reaches 0.0012 m, passes 0.001 and sends.
    const bool drifted = (position - lastReliablePosition).sqrMagnitude() > kRestDrift * kRestDrift ||
                         engine::Quaternion::Angle(rotation, lastReliableRotation) > kRestDriftAngle;
    if (!streaming && !drifted) return Send::Nothing;
    streaming = false;
    lastSentPosition = lastReliablePosition = position;
    lastSentRotation = lastReliableRotation = rotation;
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
        // Copied before TakeOver clears the buffer, so the body goes on with the last received
        // velocities and does not stop dead when it changes hands.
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
