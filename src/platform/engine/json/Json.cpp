#include "Json.h"

namespace engine {

Result<Json> ParseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {  // parse_error, and out_of_range for numbers like 1e9999
        return Result<Json>::Failure(e.what());
    }
}

}  // namespace engine
