#include "Json.h"

namespace engine {

Result<Json> ParseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        return Result<Json>::Failure(e.what());
    }
}

}  // namespace engine
