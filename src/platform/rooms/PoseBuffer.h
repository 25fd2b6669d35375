#pragma once
// Received poses of a synced object and the pose between them at a given time.

#include <deque>
#include <optional>

#include "Value.h"

namespace rooms {

struct PoseSample {
    double time = 0.0;  ///< seconds, unscaled, when it arrived
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 velocity;         ///< m/s
    engine::Vector3 angularVelocity;  ///< rad/s

    /// [position, rotation] or [position, rotation, velocity, angular velocity].
    Value ToValue(bool withVelocities) const;
    static std::optional<PoseSample> FromValue(const Value& value, double time);
};

class PoseBuffer {
public:
    void Add(const PoseSample& sample);
    /// Forgets older samples: the object jumps to this one.
    void Snap(const PoseSample& sample);
    void Clear() { samples.clear(); }
    bool Empty() const { return samples.empty(); }
    const PoseSample& Latest() const { return samples.back(); }
    /// The pose at `time`: between the two samples around it, or the nearest end.
    std::optional<PoseSample> Sample(double time) const;

private:
    static constexpr size_t kCapacity = 32;
    std::deque<PoseSample> samples;
};

}  // namespace rooms
