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

/// The row without internal columns, in the record's key order.
engine::Json PublicRecord(const RecordKind& kind, const engine::Json& row);

}  // namespace backend
