#pragma once
// The accounts of this device: name, total points and medals (one per 10000 points) per row,
// refreshed when the lobby loads an account or the room reports a score.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "services/records/Statistic.h"

namespace engine {
class UIText;
}

namespace tower {

class UserProfilePresenter final : public engine::Component {
public:
    static constexpr int PointsPerMedal = 10000;

    std::vector<engine::Ref<engine::UIText>> _idFields;      ///< one per row
    std::vector<engine::Ref<engine::UIText>> _scoreFields;   ///< one per row
    std::vector<engine::Ref<engine::UIText>> _medalFields;   ///< one per row
    std::vector<int> accountIds;  ///< the account shown in each row; appended to, never cleared

    void UpdateProfile();
    /// None (null) and empty answers are ignored.
    void OnGetStatistic(const std::vector<Statistic>* statistics);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool on);
};

}  // namespace tower
