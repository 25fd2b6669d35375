#include "ListAnswer.h"

namespace backend {

using engine::Json;

std::string ListAnswerText(const RecordKind& kind, long long count, const Json& next, const Json& previous,
                           const std::vector<Json>& rows) {
    std::string out;
    // The serializer a dump uses, writing on at the end of `out`: strings as UTF-8, invalid
    // bytes replaced, as every answer of the backend is written.
    nlohmann::detail::serializer<Json> write(nlohmann::detail::output_adapter<char>(out), ' ',
                                             Json::error_handler_t::replace);
    const auto value = [&](const Json& v) { write.dump(v, false, false, 0); };
    std::vector<std::string> keys;  // "name": of each public column
    for (const Column& c : kind.columns) {
        if (!c.internal) keys.push_back(Json(c.name).dump() + ":");
    }
    out.reserve(64 + rows.size() * 160);
    out += "{\"count\":";
    value(Json(count));
    out += ",\"next\":";
    value(next);
    out += ",\"previous\":";
    value(previous);
    out += ",\"results\":[";
    const Json none;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) out += ',';
        out += '{';
        std::size_t k = 0;
        for (const Column& c : kind.columns) {
            if (c.internal) continue;
            if (k > 0) out += ',';
            out += keys[k++];
            const auto it = rows[r].find(c.name);
            value(it != rows[r].end() ? *it : none);
        }
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace backend
