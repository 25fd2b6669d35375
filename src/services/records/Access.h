#pragma once
// An account's access counter; keyed by account_id in the URL.

#include <string>

#include "platform/engine/json/Json.h"

namespace tower {

struct Access {
    int account_id = 0;
    int count = 0;
    std::string avg_duration;
    std::string total_time;
    std::string last_updated;
};
ENGINE_JSON_RECORD(Access, account_id, count, avg_duration, total_time, last_updated)

}  // namespace tower
