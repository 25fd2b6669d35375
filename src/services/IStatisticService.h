/*
 * Interface for storing, updating and fetching results, either of one account or the top ones
 * across accounts.
 */
#pragma once
// Accumulated results of accounts on the backend; the leaderboard's source.

#include <functional>
#include <optional>
#include <vector>

#include "services/records/Statistic.h"

namespace tower {

class IStatisticService {
public:
    using Callback = std::function<void(const Statistic&)>;
    using ListCallback = std::function<void(const std::vector<Statistic>&)>;

    virtual ~IStatisticService() = default;
    virtual int CreateStatistic(const Statistic& statistic, Callback callback) = 0;
    virtual void UpdateStatistic(const std::optional<Statistic>& statistic) = 0;
    // Answers with a list even for one account, so callers must not count on exactly one record.
    virtual void GetStatistic(int accountID, ListCallback callback) = 0;
    virtual void GetTopStatistics(ListCallback callback) = 0;
};

}  // namespace tower
