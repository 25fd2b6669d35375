#pragma once
// One registered headset, found by its serial (UUID).

#include <string>
#include <vector>

#include "platform/engine/json/Json.h"

namespace tower {

struct Device {
    int dev_id = 0;
    std::string UUID;
    std::string manufactor;
    std::string accounts_info;
    std::string extra;
    std::string created_time;
};
ENGINE_JSON_RECORD(Device, dev_id, UUID, manufactor, accounts_info, extra, created_time)

struct DeviceResponse {
    std::vector<Device> results;
};
ENGINE_JSON_RECORD(DeviceResponse, results)

}  // namespace tower
