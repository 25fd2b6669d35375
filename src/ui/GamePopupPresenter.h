#pragma once
// A two-line status message in front of the player that removes itself after its time.
// A line given as none keeps the template's text; an empty one clears it.

#include <optional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class UIText;
}

namespace tower {

class GamePopupPresenter final : public engine::Component {
public:
    engine::Ref<engine::UIText> _message;
    engine::Ref<engine::UIText> _subMessage;

    void UpdateMessage(const std::optional<std::string>& message, const std::optional<std::string>& subMessage,
                       float selfDestroyTime);
};

}  // namespace tower
