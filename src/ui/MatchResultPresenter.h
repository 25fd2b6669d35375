#pragma once
// The lines of the result panel under the winner: the final round score (yours first), the
// points you earned and the winner's bonus among them. Filled from the room every frame, since
// the master's bonus for another winner arrives a moment after the match ends.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class UIText;
}

namespace tower {

class MatchResultPresenter final : public engine::Component {
public:
    engine::Ref<engine::UIText> _scoreField;
    engine::Ref<engine::UIText> _pointsField;
    engine::Ref<engine::UIText> _bonusField;

    void Update() override;
};

}  // namespace tower
