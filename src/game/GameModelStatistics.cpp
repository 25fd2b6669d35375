// The game model's statistics update at the end of a match: the account's record on the backend
// gets the match's points and round wins added.

#include "GameModel.h"
#include "PlayerProperties.h"
#include "lobby/LobbyMgr.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "services/DataSourceFactory.h"
#include "services/IDataSourceService.h"
#include "services/IStatisticService.h"
#include "services/records/Statistic.h"

namespace tower {

void GameModel::UpdatePlayerStatistics() {
    // A round end raised again after a rejoin must not count the match twice.
    if (matchStatisticsSent) return;
    matchStatisticsSent = true;
    int accountID = -1;
    if (LobbyMgr* lobby = LobbyMgr::Instance(GetWorld())) accountID = lobby->GetAccountId();
    engine::Log("UpdatePlayerStatistics(): account_id={0}", accountID);
    if (accountID == -1) return;
    IDataSourceService* source = DataSourceFactory::GetDataSource(GetWorld());
    if (!source) return;
    std::shared_ptr<IStatisticService> service = source->GetStatisticService();
    statisticService = service;
    const engine::Ref<GameModel> self(this);
    service->GetStatistic(accountID, [self](const std::vector<Statistic>& results) {
        if (self) self->OnGetStatistic(results);
    });
}

void GameModel::OnGetStatistic(const std::vector<Statistic>& results) {
    if (results.empty()) return;
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    if (!client || !client->LocalPlayer()) return;
    const int score = PlayerProperty::IntOf(*client->LocalPlayer(), PlayerProperty::RoundScore);
    const int points = PlayerProperty::IntOf(*client->LocalPlayer(), PlayerProperty::RoundPoint);
    Statistic record = results.front();
    engine::Log("OnGetStatistic: score = {0}, points = {1}, stat_id = {2}", score, points, record.stat_id);
    record.total_count += points;
    record.total_success += score;
    if (IDataSourceService* source = DataSourceFactory::GetDataSource(GetWorld())) {
        std::shared_ptr<IStatisticService> service = source->GetStatisticService();
        statisticService = service;
        service->UpdateStatistic(record);
    }
}

}  // namespace tower
