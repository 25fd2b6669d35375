/*
 * Runs both ends of pose syncing in one component. On the owner, WriteState compares the transform
 * with the last pose sent and picks unreliable, reliable or no sending. On the other copies,
 * ReadState fills the buffer and Update plays it back slightly late. A change of ownership empties
 * the buffer, so poses from the previous owner are not replayed.
 */
#include "TransformSync.h"

#include "PoseChange.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

namespace rooms {

void TransformSync::Awake() {
    view = GetComponent<NetworkView>();
    if (!view) {
        engine::LogWarning("TransformSync(): {0} has no NetworkView; its pose stays local", Name());
        return;
    }
    view->Observe(this);
    lastSentPosition = GetTransform()->Position();
    lastSentRotation = GetTransform()->Rotation();
}

void TransformSync::Update() {
    if (!view || view->IsMine() || buffer.Empty()) return;
    // Samples in the past: at time 10.0 with a delay of 0.1 it asks for the pose at 9.9. The
    // receiveTime given to ReadState must therefore run on the same clock as unscaledTime.
    const auto pose = buffer.Sample(GetTime().unscaledTime - interpolationDelay);
    if (pose) GetTransform()->SetPositionAndRotation(pose->position, pose->rotation);
}

Observable::Send TransformSync::WriteState(Value& state) {
    const engine::Vector3 position = GetTransform()->Position();
    const engine::Quaternion rotation = GetTransform()->Rotation();
    // Compares with the last moving pose sent, not the last frame's, so slow drift adds up until
    // it counts as movement.
    if (PoseMoved(position, rotation, lastSentPosition, lastSentRotation)) {
        lastSentPosition = position;
        lastSentRotation = rotation;
        moving = true;
        state = PoseSample{0.0, position, rotation, {}, {}}.ToValue(false);
        return Send::Unreliable;
    }
    if (!moving) return Send::Nothing;
    // Came to rest: the final pose must arrive, then nothing more is sent.
    moving = false;
    state = PoseSample{0.0, position, rotation, {}, {}}.ToValue(false);
    return Send::Reliable;
}

void TransformSync::ReadState(const Value& state, double receiveTime, bool snap) {
    const auto sample = PoseSample::FromValue(state, receiveTime);
    if (!sample) return;
    if (snap) {
        buffer.Snap(*sample);
        GetTransform()->SetPositionAndRotation(sample->position, sample->rotation);
    } else {
        buffer.Add(*sample);
    }
}

void TransformSync::OnOwnershipChanged(bool isMine) {
    buffer.Clear();
    if (isMine) {
        lastSentPosition = GetTransform()->Position();
        lastSentRotation = GetTransform()->Rotation();
        moving = false;
    }
}

}  // namespace rooms
