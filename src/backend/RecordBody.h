#pragma once
// Turns a request body into a full row of a record kind: unknown keys are dropped, missing or
// null keys take the column's zero value, and a value of the wrong type is a field error.

#include <optional>
#include <string_view>

#include "RecordKind.h"
#include "platform/engine/json/Json.h"

namespace backend {

/// The row, or nullopt with `errors` holding the answer's JSON ({"field": ["why"]} or
/// {"detail": "why"}).
std::optional<engine::Json> RowFromBody(const RecordKind& kind, std::string_view body, engine::Json& errors);

/// The row from a client's body, held to more than RowFromBody: a byte-order mark, nesting
/// deeper than MaxBodyDepth, or a missing field the game always sends (every public column but
/// a key the server assigns) is an error, so a stray body never becomes a record of zeros.
std::optional<engine::Json> RowFromRequestBody(const RecordKind& kind, std::string_view body, engine::Json& errors);

/// Arrays and objects inside one another that a request body may hold.
inline constexpr int MaxBodyDepth = 4;

/// The row without internal columns, in the record's key order.
engine::Json PublicRecord(const RecordKind& kind, const engine::Json& row);

}  // namespace backend
