/*
 * Sends and reads statistics records through the inherited Send. Create and update send a single
 * record; both reads receive a StatisticResponse and pass on only its results list.
 */
#include "NetworkStatisticService.h"

#include "ServiceRequests.h"

namespace tower {

int NetworkStatisticService::CreateStatistic(const Statistic& statistic, Callback callback) {
    Send<Statistic>(ServiceRequests::CreateStatistic(address, statistic), "CreateStatistic", FailureLog::Error,
                    std::move(callback));
    return 0;
}

void NetworkStatisticService::UpdateStatistic(const std::optional<Statistic>& statistic) {
    // An empty optional sends no request.
    if (!statistic) return;
    // With a null callback the caller gets no word of the result; a failure is passed as Error.
    Send<Statistic>(ServiceRequests::UpdateStatistic(address, *statistic), "UpdateStatistic", FailureLog::Error,
                    nullptr);
}

void NetworkStatisticService::GetStatistic(int accountID, ListCallback callback) {
    Send<StatisticResponse>(ServiceRequests::GetStatistic(address, accountID), "GetStatistic",
                            FailureLog::Information, [callback = std::move(callback)](const StatisticResponse& answer) {
                                if (callback) callback(answer.results);
                            });
}

void NetworkStatisticService::GetTopStatistics(ListCallback callback) {
    // No account is given, so the choice and order of the records are the backend's; nothing is
    // sorted here.
    Send<StatisticResponse>(ServiceRequests::GetTopStatistics(address), "GetTopStatistics", FailureLog::Information,
                            [callback = std::move(callback)](const StatisticResponse& answer) {
                                if (callback) callback(answer.results);
                            });
}

}  // namespace tower
