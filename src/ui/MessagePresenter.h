#pragma once
// The menu's login status line: "Signing in…" while the lobby's account bootstrap is under way,
// the localized login failure once its requests (with their time-outs and retries) have all
// ended without an account, and nothing as soon as the lobby knows one.

#include "lobby/SignInWatch.h"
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

private:
    SignInWatch signIn;
};

}  // namespace tower
