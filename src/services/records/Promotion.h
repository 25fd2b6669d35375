#pragma once
// A title and message that a menu panel can show.

#include <string>
#include <vector>

#include "platform/engine/json/Json.h"

namespace tower {

struct Promotion {
    int prom_id = 0;
    std::string title;
    int type_id = 0;
    bool valid = false;
    std::string start_time;
    std::string end_time;
    std::string info;
    std::string message;
};
ENGINE_JSON_RECORD(Promotion, prom_id, title, type_id, valid, start_time, end_time, info, message)

struct PromotionResponse {
    std::vector<Promotion> results;
};
ENGINE_JSON_RECORD(PromotionResponse, results)

}  // namespace tower
