/*
 * Wraps one SQLite handle together with the statements prepared on it. Open() sets the connection
 * up, Prepare() hands out statements cached by their SQL text, and Bind() fills in their
 * parameters. The connection owns those statements, so callers must not finalize them.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>

namespace backend {

engine::Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::string& file, int busyTimeoutMs) {
    using R = engine::Result<std::unique_ptr<SqliteConnection>>;
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must never use it
    // at the same time.
    const int rc = sqlite3_open_v2(file.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // SQLite usually returns a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return R::Failure("cannot open " + file + ": " + message);
    }
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // In WAL mode, FULL syncs the log at each commit, which the store's promise that a finished
    // write is on disk depends on.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (auto s = connection->Exec(pragma); !s) return R::Failure(s.error());
    }
    return R(std::move(connection));
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close() refuses to close a connection that still has some.
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close(db);
}

engine::Status SqliteConnection::Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string error = message ? message : LastError();
        sqlite3_free(message);
        return engine::Status::Failure(error);
    }
    return {};
}

sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql, std::string& error) {
    if (auto it = statements.find(sql); it != statements.end()) {
        // A statement must be reset before it can be bound again, and reset keeps the old values,
        // hence the clearing. Asking for the same SQL while its rows are still being read restarts
        // that read.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        error = LastError();
        return nullptr;
    }
    statements.emplace(sql, statement);
    return statement;
}

std::string SqliteConnection::LastError() const { return sqlite3_errmsg(db); }
// Refers to the latest insert on this connection, so read it before another one runs.
long long SqliteConnection::LastInsertId() const { return sqlite3_last_insert_rowid(db); }
int SqliteConnection::Changes() const { return sqlite3_changes(db); }

void SqliteConnection::Bind(sqlite3_stmt* statement, int index, const engine::Json& value) {
    if (value.is_boolean()) {
        sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0);
    } else if (value.is_number_integer()) {
        sqlite3_bind_int64(statement, index, value.get<long long>());
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // SQLITE_TRANSIENT makes SQLite copy the text, so `value` may be gone by the time the
        // statement runs.
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else {
        // JSON null and whatever the branches above do not take are bound as SQL NULL.
        sqlite3_bind_null(statement, index);
    }
}

}  // namespace backend
