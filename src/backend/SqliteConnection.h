#pragma once
// One SQLite connection with its prepared statements, used by one thread at a time.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/io/Result.h"
#include "platform/engine/json/Json.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class SqliteConnection {
public:
    /// Opens (creating when missing) in WAL mode with full sync and a busy time-out.
    static engine::Result<std::unique_ptr<SqliteConnection>> Open(const std::string& file, int busyTimeoutMs);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    engine::Status Exec(const std::string& sql);
    /// A cached statement, reset and unbound; nullptr with the error in `error`.
    sqlite3_stmt* Prepare(const std::string& sql, std::string& error);
    std::string LastError() const;
    long long LastInsertId() const;
    int Changes() const;

    static void Bind(sqlite3_stmt* statement, int index, const engine::Json& value);

private:
    explicit SqliteConnection(sqlite3* db) : db(db) {}

    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

}  // namespace backend
