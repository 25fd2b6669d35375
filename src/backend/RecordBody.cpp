/*
 * Checks JSON request bodies against a RecordKind and turns them into rows, or into error messages
 * keyed by field. The request entry point adds the stricter rules (no byte-order mark, limited
 * nesting, required fields, positive client keys) around the lenient reader, which fills gaps with
 * defaults. Both clear `errors` at the start and return a row only if it stays empty.
 */
#include "RecordBody.h"

#include <algorithm>
#include <limits>
#include <string>

namespace backend {

using engine::Json;

namespace {

const char* TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::array: return "list";
        case Json::value_t::string: return "str";
        case Json::value_t::boolean: return "bool";
        case Json::value_t::number_float:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "number";
        case Json::value_t::null: return "null";
        default: return "object";
    }
}

bool IsInt32(const Json& value) {
    // Unsigned values are tested first: 18446744073709551615 read as a long long would become -1
    // and pass the range check below.
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const long long v = value.get<long long>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

/// Deepest nesting of arrays and objects, counted outside strings; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // For [{"a":"]"}] the depth reaches 2; the bracket inside the string is not counted.
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Json> RowFromRequestBody(const RecordKind& kind, std::string_view body, Json& errors) {
    errors = Json::object();
    if (body.substr(0, 3) == "\xEF\xBB\xBF") {
        errors["detail"] = "JSON parse error - a byte-order mark is not allowed.";
        return std::nullopt;
    }
    // Runs on the raw text, so a body that is too deep never reaches the parser.
    if (NestingDepth(body, MaxBodyDepth) > MaxBodyDepth) {
        errors["detail"] = "JSON parse error - nested deeper than " + std::to_string(MaxBodyDepth) + " levels.";
        return std::nullopt;
    }
    auto row = RowFromBody(kind, body, errors);
    if (!errors.empty()) return std::nullopt;
    // Parsed again because the row no longer shows which fields were missing or null. This can't
    // fail: RowFromBody() has already accepted the same text as an object.
    const auto parsed = engine::ParseJson(body);
    for (const Column& c : kind.columns) {
        // Clients are not asked for internal columns, nor for a key that the server makes.
        if (c.internal || (c.name == std::string_view(kind.key) && !kind.clientKey)) continue;
        const auto it = parsed->find(c.name);
        if (it == parsed->end() || it->is_null()) errors[c.name] = Json::array({"This field is required."});
    }
    // A missing key sits in the row as 0; skipping keys with an error keeps its "required" message
    // from being overwritten.
    if (kind.clientKey && !errors.contains(kind.key) && (*row)[kind.key].get<long long>() < 1) {
        errors[kind.key] = Json::array({"Ensure this value is greater than or equal to 1."});
    }
    if (!errors.empty()) return std::nullopt;
    return row;
}

std::optional<Json> RowFromBody(const RecordKind& kind, std::string_view body, Json& errors) {
    errors = Json::object();
    auto parsed = engine::ParseJson(body);
    if (!parsed) {
        errors["detail"] = "JSON parse error - " + parsed.error();
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        errors["non_field_errors"] = Json::array(
            {std::string("Invalid data. Expected a dictionary, but got ") + TypeName(*parsed) + "."});
        return std::nullopt;
    }
    Json row = Json::object();
    for (const Column& c : kind.columns) {
        const auto it = parsed->find(c.name);
        // A value sent for an internal column is ignored, and null counts as not given.
        const bool given = !c.internal && it != parsed->end() && !it->is_null();
        switch (c.type) {
            case ColumnType::Int:
                if (given && !IsInt32(*it)) {
                    errors[c.name] = Json::array({"A valid integer is required."});
                    // Leaves only the switch, so the remaining columns are still checked and one
                    // answer can report several bad fields.
                    break;
                }
                row[c.name] = given ? it->get<long long>() : 0;
                break;
            case ColumnType::Bool:
                if (given && !it->is_boolean()) {
                    errors[c.name] = Json::array({"Must be a valid boolean."});
                    break;
                }
                row[c.name] = given ? it->get<bool>() : false;
                break;
            case ColumnType::Text:
                if (given && !it->is_string()) {
                    errors[c.name] = Json::array({"Not a valid string."});
                    break;
                }
                row[c.name] = given ? it->get<std::string>() : std::string();
                break;
        }
    }
    if (!errors.empty()) return std::nullopt;
    return row;
}

// Copies in column order and shows a column missing from the row as null.
Json PublicRecord(const RecordKind& kind, const Json& row) {
    Json out = Json::object();
    for (const Column& c : kind.columns) {
        if (c.internal) continue;
        const auto it = row.find(c.name);
        out[c.name] = it != row.end() ? *it : Json();
    }
    return out;
}

}  // namespace backend
