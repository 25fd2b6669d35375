/*
 * Converts between client JSON and stored rows, driven by the column list of the record kind.
 * RowFromBody() checks a body and fills every column, so the store gets a full row; PublicRecord()
 * goes the other way and leaves out the internal columns.
 */
#include "RecordBody.h"

#include <limits>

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
    // Unsigned values are tested first because is_number_integer() is true for them too, and
    // reading 18446744073709551615 as long long would give -1 and pass. 2147483647 is accepted,
    // 2147483648 is not.
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const long long v = value.get<long long>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

std::optional<Json> RowFromBody(const RecordKind& kind, std::string_view body, Json& errors) {
    // Starts empty because an empty object at the end is what marks success.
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
        // An internal column counts as absent even when the client sends it, so a body cannot set
        // a media row's "size"; it becomes 0.
        const bool given = !c.internal && it != parsed->end() && !it->is_null();
        switch (c.type) {
            case ColumnType::Int:
                if (given && !IsInt32(*it)) {
                    // The break leaves this column out of the row but lets the loop go on, so one
                    // answer names every bad field. The incomplete row is discarded after the
                    // loop.
                    errors[c.name] = Json::array({"A valid integer is required."});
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

Json PublicRecord(const RecordKind& kind, const Json& row) {
    Json out = Json::object();
    for (const Column& c : kind.columns) {
        if (c.internal) continue;
        const auto it = row.find(c.name);
        // A column missing from the row is sent as null, so the record has the same keys every
        // time.
        out[c.name] = it != row.end() ? *it : Json();
    }
    return out;
}

}  // namespace backend
