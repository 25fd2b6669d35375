/*
 * Stores animation parameters and layer weights and turns them into finger joint rotations.
 * Setters and getters meet through the same name hash, so a value set by hash can be read by name.
 * LateUpdate asks Curl for each finger's closure and applies it to that finger's joints.
 */
#include "HandAnimator.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/core/Transform.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Quaternion.h"

namespace tower {

namespace {

// How far each finger closes at full flex, by pose: default fist, grip round a handle, pinch.
constexpr float PoseCurl[3][HandAnimator::FingerCount] = {
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {0.6f, 0.7f, 0.8f, 0.8f, 0.8f},
    {0.7f, 0.6f, 0.3f, 0.3f, 0.3f},
};

}  // namespace

int HandAnimator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // This is 32-bit FNV-1a. Unsigned arithmetic makes the overflow wrap, and the cast keeps
    // negative chars from sign-extending into the hash.
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(hash);
}

int HandAnimator::GetLayerIndex(std::string_view name) const {
    const auto it = std::find(layerNames.begin(), layerNames.end(), name);
    return it == layerNames.end() ? -1 : static_cast<int>(it - layerNames.begin());
}

void HandAnimator::SetLayerWeight(int layer, float weight) {
    // GetLayerIndex gives -1 for an unknown name, which is ignored here and reads back as weight
    // 0.
    if (layer < 0) return;
    if (static_cast<size_t>(layer) >= weights.size()) weights.resize(static_cast<size_t>(layer) + 1, 0.0f);
    weights[static_cast<size_t>(layer)] = engine::Mathf::Clamp01(weight);
}

float HandAnimator::GetLayerWeight(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < weights.size() ? weights[static_cast<size_t>(layer)] : 0.0f;
}

float HandAnimator::GetFloat(std::string_view name) const {
    const auto it = floats.find(StringToHash(name));
    return it == floats.end() ? 0.0f : it->second;
}

int HandAnimator::GetInteger(std::string_view name) const {
    const auto it = integers.find(StringToHash(name));
    return it == integers.end() ? 0 : it->second;
}

float HandAnimator::Curl(Finger finger) const {
    const int pose = std::clamp(GetInteger("Pose"), 0, 2);
    const float flex = engine::Mathf::Clamp01(GetFloat("Flex"));
    float curl = flex * PoseCurl[pose][finger];
    if (finger == Index) {
        // The stronger of grip and pinch wins. In pose 1 with flex 0.5 and pinch 1, the index gets
        // max(0.35, 0.7) = 0.7; a point weight of 0.5 then halves it to 0.35.
        curl = std::max(curl, engine::Mathf::Clamp01(GetFloat("Pinch")) * PoseCurl[pose][Index]);
        curl *= 1.0f - GetLayerWeight(GetLayerIndex("Point Layer"));
    }
    if (finger == Thumb) curl *= 1.0f - GetLayerWeight(GetLayerIndex("Thumb Layer"));
    return curl;
}

void HandAnimator::LateUpdate() {
    for (int f = 0; f < FingerCount; ++f) {
        const float degrees = Curl(static_cast<Finger>(f)) * MaxCurlDegrees;
        for (engine::Transform* joint : joints[static_cast<size_t>(f)]) {
            // Replaces the joint's whole local rotation, so any rest rotation is lost. A curl of
            // 0.7 bends each joint of the finger by 56 degrees.
            if (joint) joint->SetLocalRotation(engine::Quaternion::Euler(degrees, 0.0f, 0.0f));
        }
    }
}

}  // namespace tower
