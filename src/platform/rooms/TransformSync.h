#pragma once
// Syncs an object's world pose from its owner to the other copies, which interpolate between
// received poses. An object that does not move sends nothing.

#include "NetworkView.h"
#include "Observable.h"
#include "PoseBuffer.h"
#include "platform/engine/core/Component.h"

namespace rooms {

class TransformSync final : public engine::Component, public Observable {
public:
    /// Seconds the other copies stay behind the owner, so they always have two poses to blend.
    float interpolationDelay = 0.1f;

    void Awake() override;
    void Update() override;

    Send WriteState(Value& state) override;
    void ReadState(const Value& state, double receiveTime, bool snap) override;
    void OnOwnershipChanged(bool isMine) override;

private:
    engine::Ref<NetworkView> view;
    PoseBuffer buffer;
    engine::Vector3 lastSentPosition;
    engine::Quaternion lastSentRotation;
    bool moving = false;
};

}  // namespace rooms
