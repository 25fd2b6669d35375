#include "SignInWatch.h"

#include "LobbyMgr.h"
#include "platform/engine/core/World.h"
#include "services/DataSourceFactory.h"

namespace tower {

SignInWatch::State SignInWatch::Observe(const engine::World& world) {
    const LobbyMgr* lobby = LobbyMgr::Instance(world);
    if (lobby && !lobby->GetAccountIDs().empty()) return State::SignedIn;
    const DataSourceFactory* factory = world.GetSystem<DataSourceFactory>();
    const int pending = factory ? factory->Client().PendingCount() : 0;
    if (pending > 0) sawRequests = true;
    const bool underWay = lobby && lobby->IsActiveAndEnabled() && (pending > 0 || !sawRequests);
    return underWay ? State::Underway : State::Failed;
}

}  // namespace tower
