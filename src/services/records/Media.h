#pragma once
// A stored file as the backend describes it; media_id 0 means no record.

#include <string>

#include "platform/engine/json/Json.h"

namespace tower {

struct Media {
    int media_id = 0;
    int type_id = 0;
    std::string path;
    std::string data;
    std::string created_time;
};
ENGINE_JSON_RECORD(Media, media_id, type_id, path, data, created_time)

}  // namespace tower
