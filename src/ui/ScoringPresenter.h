#pragma once
// The scoring board after each round: every seated room player's name and rounds won, and in a
// game against the robot the robot's line in seat 1.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class UIText;
}

namespace tower {

class ScoringPresenter final : public engine::Component {
public:
    std::vector<engine::Ref<engine::UIText>> _idFields;     ///< one per seat: names
    std::vector<engine::Ref<engine::UIText>> _scoreFields;  ///< one per seat: rounds won

    void UpdateScore(float selfDestroyTime);
};

}  // namespace tower
