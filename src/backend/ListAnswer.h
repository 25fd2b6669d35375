#pragma once
// The JSON text of a list answer ({"count", "next", "previous", "results"}), written straight from
// the rows: byte for byte what dumping the same answer built as a JSON object gives, without
// building that object (a page of a hundred records is most of a list read's work).

#include <string>
#include <vector>

#include "RecordKind.h"
#include "platform/engine/json/Json.h"

namespace backend {

/// `next` and `previous` are page URLs or null; each row is shown without its internal columns,
/// in the record's key order, a missing column as null.
std::string ListAnswerText(const RecordKind& kind, long long count, const engine::Json& next,
                           const engine::Json& previous, const std::vector<engine::Json>& rows);

}  // namespace backend
