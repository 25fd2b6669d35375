#pragma once
// JSON of plain records by field name. Keys keep the order they were written in.
// Reading ignores unknown keys and leaves missing ones at zero or empty; a value of the
// wrong type is an error.
//
//   struct Item { int id = 0; std::string name; };
//   ENGINE_JSON_RECORD(Item, id, name)
//   auto item = engine::FromJson<Item>(text);   // Result<Item>
//   std::string text = engine::ToJson(*item, 4); // indented

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "../io/Result.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace json_detail {

// Floats are written at float precision ("0.3", not "0.30000001192092896").
inline double FloatForJson(float f) {
    if (!std::isfinite(f)) return 0.0;
    return std::stod(fmt::format("{}", f));
}

template <class J, class T>
void WriteField(J& j, const char* key, const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        j[key] = FloatForJson(value);
    } else {
        j[key] = value;
    }
}

template <class J, class T>
void ReadField(const J& j, const char* key, T& value) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (!it->is_number()) throw nlohmann::detail::type_error::create(302, std::string("\"") + key + "\" is not a number", &*it);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw nlohmann::detail::type_error::create(302, std::string("\"") + key + "\" is not a boolean", &*it);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) throw nlohmann::detail::type_error::create(302, std::string("\"") + key + "\" is not a string", &*it);
    }
    it->get_to(value);
}

}  // namespace json_detail

#define ENGINE_JSON_WRITE_FIELD(field) ::engine::json_detail::WriteField(engine_json_j, #field, engine_json_r.field);
#define ENGINE_JSON_READ_FIELD(field) ::engine::json_detail::ReadField(engine_json_j, #field, engine_json_r.field);

/// Declares to_json/from_json for a record, fields written in the given order.
#define ENGINE_JSON_RECORD(Type, ...)                                                        \
    template <class BasicJsonType>                                                           \
    inline void to_json(BasicJsonType& engine_json_j, const Type& engine_json_r) {           \
        engine_json_j = BasicJsonType::object();                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_WRITE_FIELD, __VA_ARGS__))      \
    }                                                                                        \
    template <class BasicJsonType>                                                           \
    inline void from_json(const BasicJsonType& engine_json_j, Type& engine_json_r) {         \
        if (!engine_json_j.is_object())                                                      \
            throw nlohmann::detail::type_error::create(302, "expected an object", &engine_json_j); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_READ_FIELD, __VA_ARGS__))       \
    }

/// Parses JSON text; the error names the position of the fault.
Result<Json> ParseJson(std::string_view text);

template <class T>
Result<T> FromJsonValue(const Json& j) {
    try {
        T value{};
        from_json(j, value);
        return value;
    } catch (const nlohmann::json::exception& e) {
        return Result<T>::Failure(e.what());
    }
}

template <class T>
Result<T> FromJson(std::string_view text) {
    auto parsed = ParseJson(text);
    if (!parsed) return Result<T>::Failure(parsed.error());
    return FromJsonValue<T>(*parsed);
}

/// indent < 0: compact; otherwise that many spaces per level.
template <class T>
std::string ToJson(const T& record, int indent = -1) {
    Json j;
    to_json(j, record);
    return j.dump(indent);
}

}  // namespace engine

// Engine math types as {"x", "y", "z"} objects.
#include "../math/Color.h"
#include "../math/Quaternion.h"
#include "../math/Vector2.h"
#include "../math/Vector3.h"

namespace engine {
ENGINE_JSON_RECORD(Vector2, x, y)
ENGINE_JSON_RECORD(Vector3, x, y, z)
ENGINE_JSON_RECORD(Quaternion, x, y, z, w)
ENGINE_JSON_RECORD(Color, r, g, b, a)
}  // namespace engine
