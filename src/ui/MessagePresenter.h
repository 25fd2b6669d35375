#pragma once
// The menu's login status line: the localized login failure until the lobby knows an account.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class UIText;
}

namespace tower {

class MessagePresenter final : public engine::Component {
public:
    engine::Ref<engine::UIText> msg;  ///< found on the same object at start

    void Start() override;
    void Update() override;
};

}  // namespace tower
