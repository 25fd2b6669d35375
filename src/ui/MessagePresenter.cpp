#include "MessagePresenter.h"

#include <string>

#include "game/GameText.h"
#include "localization/LanCode.h"
#include "lobby/LobbyMgr.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void MessagePresenter::Start() { msg = GetComponent<engine::UIText>(); }

void MessagePresenter::Update() {
    if (!msg) return;
    const LobbyMgr* lobby = LobbyMgr::Instance(GetWorld());
    const bool known = lobby && !lobby->GetAccountIDs().empty();
    msg->text = known ? std::string() : GetValueOf(GetWorld(), TelvarEngine::Localization::LanCode::LoginFailed);
}

}  // namespace tower
