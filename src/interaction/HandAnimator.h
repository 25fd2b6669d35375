#pragma once
// A small animator for our hand models: named layers with weights and hashed parameters, which
// curl the finger joints every frame. Layers: 0 base (grip by "Flex", index by "Pinch", shaped
// by "Pose"), "Point Layer" straightens the index finger, "Thumb Layer" raises the thumb.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"

namespace engine {
class Transform;
}

namespace tower {

class HandAnimator : public engine::Component {
public:
    enum Finger { Thumb = 0, Index = 1, Middle = 2, Ring = 3, Pinky = 4, FingerCount = 5 };
    static constexpr float MaxCurlDegrees = 80.0f;  ///< per joint, fully curled

    /// Joints of each finger, from the knuckle outwards (set by the model's builder).
    std::array<std::vector<engine::Transform*>, FingerCount> joints;
    std::vector<std::string> layerNames{"Base Layer", "Point Layer", "Thumb Layer"};

    static int StringToHash(std::string_view name);
    int GetLayerIndex(std::string_view name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    void SetFloat(int hash, float value) { floats[hash] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(int hash, int value) { integers[hash] = value; }
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    /// Curl of a finger, 0 open .. 1 closed, from the current parameters and weights.
    float Curl(Finger finger) const;

    void LateUpdate() override;

private:
    std::map<int, float> floats;
    std::map<int, int> integers;
    std::vector<float> weights = std::vector<float>(3, 0.0f);
};

}  // namespace tower
