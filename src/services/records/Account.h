#pragma once
// A player account; account_id is assigned by the backend.

#include <string>

#include "platform/engine/json/Json.h"

namespace tower {

struct Account {
    int account_id = 0;
    std::string name;
    int age = 0;
    int gender = 0;
    int grade = 0;
    std::string info;
    int media_id = 0;
    int performance_id = 0;
    int inventory_id = 0;
    std::string created_time;
};
ENGINE_JSON_RECORD(Account, account_id, name, age, gender, grade, info, media_id, performance_id,
                   inventory_id, created_time)

}  // namespace tower
