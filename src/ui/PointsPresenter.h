#pragma once
// The plus sign and number that float up beside the player who won a round.

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class AudioClip;
}

namespace tower {

class PointsPresenter final : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> pointsSound;

    void ShowNumber(int number, float selfDestroyTime);

    void Start() override;
    void Update() override;

private:
    engine::Vector3 pos;  ///< local units
    float speed = 0.0f;   ///< local units per second
};

}  // namespace tower
