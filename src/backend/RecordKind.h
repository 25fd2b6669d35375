#pragma once
// How one kind of record is stored: its table, key and columns. Column names are the record's
// JSON keys, in the record's order; internal columns are kept by the server and never sent.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json/Json.h"

namespace backend {

enum class ColumnType { Int, Bool, Text };

struct Column {
    const char* name = "";
    ColumnType type = ColumnType::Text;
    bool internal = false;
};

struct RecordKind {
    const char* table = "";
    const char* key = "";             ///< integer primary key column
    bool clientKey = false;           ///< the key comes with the record instead of being assigned
    std::vector<Column> columns;      ///< the key first
    const char* orderBy = "";         ///< SQL ORDER BY of list answers (written here, never from input)

    const Column* Find(std::string_view name) const;
};

/// The record kinds the backend keeps.
struct RecordKinds {
    static const RecordKind& Access();
    static const RecordKind& Account();
    static const RecordKind& Device();
    static const RecordKind& GameRound();
    static const RecordKind& Media();
    static const RecordKind& Promotion();
    static const RecordKind& Statistic();
    static std::vector<const RecordKind*> All();
    /// CREATE INDEX statements of the schema, in SQL that every store speaks.
    static const std::vector<const char*>& Indexes();
};

/// A table or column name quoted for SQL (names come from the kinds above, never from input).
std::string QuotedName(const char* name);
/// The kind's columns, quoted and comma-separated, in the record's order.
std::string SelectColumns(const RecordKind& kind);
/// The row's value of a column, or the column's default (empty text, false, 0) when it is missing.
engine::Json ColumnValue(const engine::Json& row, const Column& column);
/// The full row as stored: every column of the kind from `row`, defaults where missing.
engine::Json StoredRow(const RecordKind& kind, const engine::Json& row);

}  // namespace backend
