/*
 * Fills one row per lobby account: the name at once, points and medals when the statistic service
 * answers. Listen ties refreshing to the enabled state, and Start adds one delayed refresh. A
 * refresh appends the account ids in row order, and OnGetStatistic later searches that list to
 * find the row an answer belongs to.
 */
#include "UserProfilePresenter.h"

#include <algorithm>
#include <string>

#include "lobby/LobbyMgr.h"
#include "network/NetworkController.h"
#include "platform/engine/ui/UIText.h"
#include "services/DataSourceFactory.h"

namespace tower {

namespace {

// Rows beyond the list and empty references are skipped, so there may be more accounts than text
// fields.
void Write(const std::vector<engine::Ref<engine::UIText>>& fields, size_t row, const std::string& text) {
    if (row < fields.size() && fields[row]) fields[row]->text = text;
}

}  // namespace

void UserProfilePresenter::OnEnable() { Listen(true); }
void UserProfilePresenter::OnDisable() { Listen(false); }

void UserProfilePresenter::Listen(bool on) {
    NetworkController* network = NetworkController::Instance(GetWorld());
    LobbyMgr* lobby = LobbyMgr::Instance(GetWorld());
    if (on) {
        if (network) network->OnUpdateScore.Add(this, &UserProfilePresenter::UpdateProfile);
        if (lobby) lobby->OnAccountGetted.Add(this, &UserProfilePresenter::UpdateProfile);
    } else {
        if (network) network->OnUpdateScore.Remove(this, &UserProfilePresenter::UpdateProfile);
        if (lobby) lobby->OnAccountGetted.Remove(this, &UserProfilePresenter::UpdateProfile);
    }
}

void UserProfilePresenter::Start() {
    accountIds.clear();
    After(1.0f, [this] { UpdateProfile(); });
}

void UserProfilePresenter::UpdateProfile() {
    const LobbyMgr* lobby = LobbyMgr::Instance(GetWorld());
    if (!lobby) return;
    IDataSourceService* source = DataSourceFactory::GetDataSource(GetWorld());
    for (size_t row = 0; row < lobby->accounts.size(); ++row) {
        const Account& account = lobby->accounts[row];
        accountIds.push_back(account.account_id);
        Write(_idFields, row, account.name);
        if (!source) continue;
        source->GetStatisticService()->GetStatistic(
            account.account_id, [self = engine::Ref<UserProfilePresenter>(this)](const std::vector<Statistic>& records) {
                if (self) self->OnGetStatistic(&records);
            });
    }
}

void UserProfilePresenter::OnGetStatistic(const std::vector<Statistic>* statistics) {
    if (!statistics || statistics->empty()) return;
    const Statistic& record = statistics->front();
    // Repeated refreshes append the same ids again: accounts 7 and 9 give 7, 9, 7, 9 after two.
    // The search takes the first match, so 9 still maps to row 1.
    const auto found = std::find(accountIds.begin(), accountIds.end(), record.account_id);
    if (found == accountIds.end()) return;
    const auto row = static_cast<size_t>(found - accountIds.begin());
    Write(_scoreFields, row, std::to_string(record.total_count));
    // Integer division drops the remainder: 25000 points give 2 medals, 9999 give 0.
    Write(_medalFields, row, std::to_string(record.total_count / PointsPerMedal));
}

}  // namespace tower
