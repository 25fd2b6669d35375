/*
 * Converts poses to and from their wire arrays and blends between received ones. FromValue checks
 * an incoming array and stamps it with the local receive time, Add or Snap stores the result, and
 * Sample reads the buffer at a chosen moment, usually one slightly in the past.
 */
#include "PoseBuffer.h"

namespace rooms {

Value PoseSample::ToValue(bool withVelocities) const {
    // The time is left out of both forms; the receiver supplies its own.
    if (!withVelocities) return Array{position, rotation};
    return Array{position, rotation, velocity, angularVelocity};
}

std::optional<PoseSample> PoseSample::FromValue(const Value& value, double time) {
    const Array* parts = value.AsArray();
    if (!parts || parts->size() < 2 || !(*parts)[0].IsVector3() || !(*parts)[1].IsQuaternion()) return std::nullopt;
    PoseSample sample;
    sample.time = time;
    sample.position = (*parts)[0].AsVector3();
    sample.rotation = (*parts)[1].AsQuaternion().normalized();
    // Velocities are read only as a pair; a shorter array leaves them at their defaults.
    if (parts->size() >= 4) {
        sample.velocity = (*parts)[2].AsVector3();
        sample.angularVelocity = (*parts)[3].AsVector3();
    }
    if (!sample.position.IsFinite() || !sample.rotation.IsFinite()) return std::nullopt;
    return sample;
}

void PoseBuffer::Add(const PoseSample& sample) {
    if (!samples.empty() && sample.time < samples.back().time) {
        samples.back() = sample;
        return;
    }
    samples.push_back(sample);
    while (samples.size() > kCapacity) samples.pop_front();
}

void PoseBuffer::Snap(const PoseSample& sample) {
    samples.clear();
    samples.push_back(sample);
}

std::optional<PoseSample> PoseBuffer::Sample(double time) const {
    if (samples.empty()) return std::nullopt;
    // Outside the buffered span the nearest end is returned, with no extrapolation. A single
    // sample therefore answers for any time.
    if (time <= samples.front().time) return samples.front();
    if (time >= samples.back().time) return samples.back();
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const PoseSample& a = samples[i];
        const PoseSample& b = samples[i + 1];
        if (time >= b.time) continue;
        const double span = b.time - a.time;
        // For samples at 1.0 and 1.2, time 1.05 gives t = 0.25, a quarter of the way from a to b.
        // The span test avoids dividing by zero.
        const float t = span > 0.0 ? static_cast<float>((time - a.time) / span) : 1.0f;
        PoseSample out = b;
        out.time = time;
        out.position = engine::Vector3::Lerp(a.position, b.position, t);
        out.rotation = engine::Quaternion::Slerp(a.rotation, b.rotation, t);
        out.velocity = engine::Vector3::Lerp(a.velocity, b.velocity, t);
        out.angularVelocity = engine::Vector3::Lerp(a.angularVelocity, b.angularVelocity, t);
        return out;
    }
    return samples.back();
}

}  // namespace rooms
