#pragma once
// An upload as the client builds it; sent as a multipart form, never as JSON.

#include <cstdint>
#include <string>
#include <vector>

namespace tower {

struct MediaRequest {
    int media_id = 0;
    int type_id = 0;
    std::string name;  ///< file name of the upload
    std::string path;  ///< remote folder
    std::vector<std::uint8_t> data;
    std::string created_time;
};

}  // namespace tower
