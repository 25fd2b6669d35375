#pragma once
// A one-line status message that removes itself after its time; none keeps the template's text.

#include <optional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class UIText;
}

namespace tower {

class StatusPopupPresenter final : public engine::Component {
public:
    engine::Ref<engine::UIText> _message;

    void UpdateMessage(const std::optional<std::string>& message, float selfDestroyTime);
};

}  // namespace tower
