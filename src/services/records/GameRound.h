#pragma once
// One stored level: a tower layout (info) and the media record of its picture.

#include <string>
#include <vector>

#include "platform/engine/json/Json.h"

namespace tower {

struct GameRound {
    int round_id = 0;
    int account_id = 0;
    int media_id = 0;
    bool shared = false;
    std::string usage;
    std::string info;
    std::string created_time;
};
ENGINE_JSON_RECORD(GameRound, round_id, account_id, media_id, shared, usage, info, created_time)

struct GameRoundResponse {
    std::vector<GameRound> results;
};
ENGINE_JSON_RECORD(GameRoundResponse, results)

}  // namespace tower
