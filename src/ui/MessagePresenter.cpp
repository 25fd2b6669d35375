#include "MessagePresenter.h"

#include <string>

#include "game/GameText.h"
#include "localization/LanCode.h"
#include "lobby/LobbyMgr.h"
#include "services/DataSourceFactory.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void MessagePresenter::Start() { msg = GetComponent<engine::UIText>(); }

void MessagePresenter::Update() {
    if (!msg) return;
    const LobbyMgr* lobby = LobbyMgr::Instance(GetWorld());
    const bool known = lobby && !lobby->GetAccountIDs().empty();
    DataSourceFactory* factory = GetWorld().GetSystem<DataSourceFactory>();
    const int pending = factory ? factory->Client().PendingCount() : 0;
    if (pending > 0) sawRequests = true;
    // Failed requests call nobody back, so "under way" is: the lobby runs and its requests have
    // not all ended yet (or not yet gone out in the first frames).
    const bool underWay = lobby && lobby->IsActiveAndEnabled() && (pending > 0 || !sawRequests);
    std::string text;
    if (!known) text = GetValueOf(GetWorld(), underWay ? "SigningIn" : TelvarEngine::Localization::LanCode::LoginFailed);
    if (msg->text != text) msg->text = text;
}

}  // namespace tower
