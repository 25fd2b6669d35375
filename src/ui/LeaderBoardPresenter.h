#pragma once
// The top ten: account ids and points in the backend's order, ids replaced by names as the
// accounts arrive.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "services/records/Account.h"
#include "services/records/Statistic.h"

namespace engine {
class UIText;
}

namespace tower {

class LeaderBoardPresenter final : public engine::Component {
public:
    static constexpr int MaxRows = 10;

    std::vector<engine::Ref<engine::UIText>> _idFields;     ///< one per row
    std::vector<engine::Ref<engine::UIText>> _scoreFields;  ///< one per row

    void UpdateScore();
    /// None (null) is ignored.
    void OnGetTopStatistics(const std::vector<Statistic>* statistics);
    void OnGetAccount(const Account& account);

    void Start() override;
};

}  // namespace tower
