/*
 * Plain data for an account's totals and for a list answer, of which just the rows are kept.
 */
#pragma once
// An account's accumulated results; the leaderboard's source.

#include <string>
#include <vector>

#include "platform/engine/json/Json.h"

namespace tower {

struct Statistic {
    int stat_id = 0;
    int account_id = 0;
    int type_id = 0;
    // The leaderboard shows this as the score, beside the name looked up through account_id.
    int total_count = 0;
    int total_success = 0;
    std::string total_time;
    std::string info;
    std::string created_time;
};
ENGINE_JSON_RECORD(Statistic, stat_id, account_id, type_id, total_count, total_success, total_time, info,
                   created_time)

struct StatisticResponse {
    std::vector<Statistic> results;
};
ENGINE_JSON_RECORD(StatisticResponse, results)

}  // namespace tower
