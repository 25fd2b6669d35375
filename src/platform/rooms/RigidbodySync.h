#pragma once
// Syncs a rigid body from its owner to the other copies: the owner sends position, rotation and
// velocities while the body moves; the other copies are kinematic and follow the received poses
// with interpolation. Poses stream unreliably while the body moves; the pose it stops at, at rest
// or barely moving, goes once more reliably, so no lost pose leaves a copy behind. A body at rest
// sends nothing more.

#include "NetworkView.h"
#include "Observable.h"
#include "PoseBuffer.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/physics/Rigidbody.h"

namespace rooms {

class RigidbodySync final : public engine::Component, public Observable {
public:
    /// Seconds the other copies stay behind the owner, so they always have two poses to blend.
    float interpolationDelay = 0.1f;
    /// Below these a body counts as at rest (m/s, rad/s).
    float restSpeed = 0.005f;
    float restAngularSpeed = 0.01f;

    void Awake() override;
    void FixedUpdate() override;

    Send WriteState(Value& state) override;
    void ReadState(const Value& state, double receiveTime, bool snap) override;
    void OnOwnershipChanged(bool isMine) override;

private:
    void FollowOwner();
    void TakeOver();

    engine::Ref<NetworkView> view;
    engine::Ref<engine::Rigidbody> body;
    PoseBuffer buffer;
    engine::Vector3 lastSentPosition;
    engine::Quaternion lastSentRotation;
    engine::Vector3 lastReliablePosition;  ///< the last pose sure to reach the others
    engine::Quaternion lastReliableRotation;
    bool streaming = false;     ///< the last pose sent went unreliably
    bool wasKinematic = false;  ///< the body's own setting, restored when this copy owns it again
    bool following = false;     ///< kinematic because another peer drives it
};

}  // namespace rooms
