/*
 * Fills the board in two steps: the statistics answer writes ids and scores, then one account
 * request per row swaps the id for a name. The id text in a field is the only link between an
 * account answer and its row, so the answers may come in any order.
 */
#include "LeaderBoardPresenter.h"

#include <algorithm>
#include <string>

#include "platform/engine/ui/UIText.h"
#include "services/DataSourceFactory.h"

namespace tower {

void LeaderBoardPresenter::Start() { UpdateScore(); }

void LeaderBoardPresenter::UpdateScore() {
    IDataSourceService* source = DataSourceFactory::GetDataSource(GetWorld());
    if (!source) return;
    source->GetStatisticService()->GetTopStatistics([self = engine::Ref<LeaderBoardPresenter>(this)](
                                                        const std::vector<Statistic>& statistics) {
        // The reference is checked because the board may be gone by the time the answer comes.
        if (self) self->OnGetTopStatistics(&statistics);
    });
}

void LeaderBoardPresenter::OnGetTopStatistics(const std::vector<Statistic>* statistics) {
    if (!statistics) return;
    // Every field is cleared first, so a shorter list leaves no rows of the previous one behind.
    for (const auto* fields : {&_idFields, &_scoreFields}) {
        for (const engine::Ref<engine::UIText>& field : *fields) {
            if (field) field->text.clear();
        }
    }
    // The smallest size wins, which keeps each index valid: 25 records with 8 id fields and 10
    // score fields fill 8 rows.
    const size_t rows = std::min({statistics->size(), static_cast<size_t>(MaxRows), _idFields.size(), _scoreFields.size()});
    IDataSourceService* source = DataSourceFactory::GetDataSource(GetWorld());
    for (size_t i = 0; i < rows; ++i) {
        const Statistic& record = (*statistics)[i];
        // Written before the account is requested, because OnGetAccount finds the row by this text
        // even if the answer comes at once.
        if (_idFields[i]) _idFields[i]->text = std::to_string(record.account_id);
        if (_scoreFields[i]) _scoreFields[i]->text = std::to_string(record.total_count);
        if (!source) continue;
        source->GetAccountService()->GetAccount(record.account_id,
                                                [self = engine::Ref<LeaderBoardPresenter>(this)](const Account& account) {
                                                    if (self) self->OnGetAccount(account);
                                                });
    }
}

void LeaderBoardPresenter::OnGetAccount(const Account& account) {
    const std::string id = std::to_string(account.account_id);
    for (const engine::Ref<engine::UIText>& field : _idFields) {
        // The loop goes on after a match, so each row with this id gets the name.
        if (field && field->text == id) field->text = account.name;
    }
}

}  // namespace tower
