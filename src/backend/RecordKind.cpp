/*
 * Describes the tables as data: for a kind, its table name, key, columns and list order, built
 * once on first call as a function-local static, so references and Column pointers stay valid
 * while the program runs normally. SqliteRecordStore creates its schema from All and Indexes and
 * builds its SQL from the columns. The order of columns matters, because SelectColumns writes it
 * into the query and the store reads results back by position. ColumnValue and StoredRow fill gaps
 * in a row with the same defaults the table declares.
 */
#include "RecordKind.h"

namespace backend {

namespace {
constexpr ColumnType Int = ColumnType::Int;
constexpr ColumnType Bool = ColumnType::Bool;
constexpr ColumnType Text = ColumnType::Text;
}  // namespace

// The comparison is exact, so "uuid" doesn't find the device column "UUID". The pointer refers
// into columns and lasts only as long as the kind; an unknown name gives nullptr.
const Column* RecordKind::Find(std::string_view name) const {
    for (const Column& c : columns) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// The only kind whose clientKey is true: its key is the account's id, so inserting a second row
// for the same account hits the primary key and Create answers nullopt.
const RecordKind& RecordKinds::Access() {
    static const RecordKind kind{"access", "account_id", true,
                                 {{"account_id", Int}, {"count", Int}, {"avg_duration", Text},
                                  {"total_time", Text}, {"last_updated", Text}},
                                 "account_id"};
    return kind;
}

const RecordKind& RecordKinds::Account() {
    static const RecordKind kind{"accounts", "account_id", false,
                                 {{"account_id", Int}, {"name", Text}, {"age", Int}, {"gender", Int},
                                  {"grade", Int}, {"info", Text}, {"media_id", Int}, {"performance_id", Int},
                                  {"inventory_id", Int}, {"created_time", Text}},
                                 "account_id"};
    return kind;
}

const RecordKind& RecordKinds::Device() {
    static const RecordKind kind{"devices", "dev_id", false,
                                 {{"dev_id", Int}, {"UUID", Text}, {"manufactor", Text}, {"accounts_info", Text},
                                  {"extra", Text}, {"created_time", Text}},
                                 "dev_id"};
    return kind;
}

const RecordKind& RecordKinds::GameRound() {
    static const RecordKind kind{"gamerounds", "round_id", false,
                                 {{"round_id", Int}, {"account_id", Int}, {"media_id", Int}, {"shared", Bool},
                                  {"usage", Text}, {"info", Text}, {"created_time", Text}},
                                 "round_id"};
    return kind;
}

// The trailing true marks a column internal: stored and read like the others, but kept out of what
// clients get.
const RecordKind& RecordKinds::Media() {
    static const RecordKind kind{"media", "media_id", false,
                                 {{"media_id", Int}, {"type_id", Int}, {"path", Text}, {"data", Text},
                                  {"created_time", Text}, {"file_name", Text, true}, {"content_type", Text, true},
                                  {"size", Int, true}},
                                 "media_id"};
    return kind;
}

const RecordKind& RecordKinds::Promotion() {
    static const RecordKind kind{"promotions", "prom_id", false,
                                 {{"prom_id", Int}, {"title", Text}, {"type_id", Int}, {"valid", Bool},
                                  {"start_time", Text}, {"end_time", Text}, {"info", Text}, {"message", Text}},
                                 "prom_id"};
    return kind;
}

// stat_id breaks ties between equal total_count values, so the order is fixed and pages don't
// shuffle rows among themselves. The statistics_board index has the same order.
const RecordKind& RecordKinds::Statistic() {
    static const RecordKind kind{"statistics", "stat_id", false,
                                 {{"stat_id", Int}, {"account_id", Int}, {"type_id", Int}, {"total_count", Int},
                                  {"total_success", Int}, {"total_time", Text}, {"info", Text},
                                  {"created_time", Text}},
                                 "total_count DESC, stat_id ASC"};
    return kind;
}

// Migrate makes tables for just the kinds listed here, so a new kind has to be added or its
// queries fail.
std::vector<const RecordKind*> RecordKinds::All() {
    return {&Access(), &Account(), &Device(), &GameRound(), &Media(), &Promotion(), &Statistic()};
}

// Run at each open. IF NOT EXISTS goes by name alone, so a changed definition under an old name
// leaves an existing index as it was.
const std::vector<const char*>& RecordKinds::Indexes() {
    static const std::vector<const char*> indexes{
        "CREATE INDEX IF NOT EXISTS devices_uuid ON devices (\"UUID\")",
        "CREATE INDEX IF NOT EXISTS gamerounds_account ON gamerounds (account_id)",
        "CREATE INDEX IF NOT EXISTS statistics_account ON statistics (account_id)",
        "CREATE INDEX IF NOT EXISTS statistics_board ON statistics (total_count DESC, stat_id)",
        "CREATE INDEX IF NOT EXISTS promotions_type ON promotions (type_id, valid)",
    };
    return indexes;
}

std::string QuotedName(const char* name) { return std::string("\"") + name + "\""; }

std::string SelectColumns(const RecordKind& kind) {
    std::string out;
    for (const Column& c : kind.columns) {
        if (!out.empty()) out += ", ";
        out += QuotedName(c.name);
    }
    return out;
}

// Null counts as missing, so a NOT NULL column never receives it. A value that is present comes
// back as it is, with no check against the column's type.
engine::Json ColumnValue(const engine::Json& row, const Column& column) {
    const auto it = row.find(column.name);
    if (it != row.end() && !it->is_null()) return *it;
    if (column.type == ColumnType::Text) return "";
    if (column.type == ColumnType::Bool) return false;
    return 0;
}

// Keys the kind doesn't know are dropped: a promotion row of just {"title": "A", "x": 1} becomes
// eight keys, with title "A", valid false, the ids 0 and the other texts empty.
engine::Json StoredRow(const RecordKind& kind, const engine::Json& row) {
    engine::Json stored = engine::Json::object();
    for (const Column& c : kind.columns) stored[c.name] = ColumnValue(row, c);
    return stored;
}

}  // namespace backend
