#pragma once
// Whether a pose moved enough since the last one sent to be worth sending.

#include "platform/engine/math/Quaternion.h"

namespace rooms {

inline bool PoseMoved(engine::Vector3 position, const engine::Quaternion& rotation, engine::Vector3 lastPosition,
                      const engine::Quaternion& lastRotation) {
    constexpr float kMinDistance = 1e-4f;  // metres
    constexpr float kMinAngle = 0.05f;     // degrees
    return (position - lastPosition).sqrMagnitude() > kMinDistance * kMinDistance ||
           engine::Quaternion::Angle(rotation, lastRotation) > kMinAngle;
}

}  // namespace rooms
