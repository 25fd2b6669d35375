/*
 * Serves IStatisticService on top of AbstractNetwork; an update names its record by the stat_id
 * inside it, while reads go by account or ask for the top list.
 */
#pragma once
// REST client of statistics records.

#include "AbstractNetwork.h"
#include "IStatisticService.h"

namespace tower {

class NetworkStatisticService final : public AbstractNetwork, public IStatisticService {
public:
    using AbstractNetwork::AbstractNetwork;

    int CreateStatistic(const Statistic& statistic, Callback callback) override;
    void UpdateStatistic(const std::optional<Statistic>& statistic) override;
    void GetStatistic(int accountID, ListCallback callback) override;
    void GetTopStatistics(ListCallback callback) override;
};

}  // namespace tower
