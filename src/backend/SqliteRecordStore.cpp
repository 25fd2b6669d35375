/*
 * Keeps records in SQLite, building each statement from a RecordKind's column list and binding the
 * values as parameters. Open migrates the schema before it hands out the store. Create and Update
 * pass a closure to Write, where one waiting thread becomes leader and commits the whole queue
 * through the single writer connection. Find and List borrow a reader connection instead and stay
 * out of that queue. writeMutex guards the queue and the leading flag, readersMutex the pool of
 * readers.
 */
#include "SqliteRecordStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "SqliteConnection.h"

namespace backend {

namespace {

constexpr int busyTimeoutMs = 5000;
constexpr int schemaVersion = 1;

using engine::Json;
template <class T>
using Result = engine::Result<T>;

const char* SqlType(ColumnType type) { return type == ColumnType::Text ? "TEXT" : "INTEGER"; }
// SQL literals that match the defaults of ColumnValue, with false stored as 0, so a row older than
// a column reads the same as one saved without it.
const char* SqlDefault(ColumnType type) { return type == ColumnType::Text ? "''" : "0"; }

// Reads by position, so the statement must select the kind's columns in their own order, as
// SelectColumns writes them.
Json ReadRow(sqlite3_stmt* statement, const RecordKind& kind) {
    Json row = Json::object();
    int index = 0;
    for (const Column& c : kind.columns) {
        switch (c.type) {
            case ColumnType::Int: row[c.name] = sqlite3_column_int64(statement, index); break;
            case ColumnType::Bool: row[c.name] = sqlite3_column_int(statement, index) != 0; break;
            case ColumnType::Text: {
                // The text is fetched before its byte count, because fetching may convert the
                // value and the count must be that of the converted text. Building the string from
                // the count also keeps embedded zero bytes.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
                row[c.name] = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index)))
                                   : std::string();
                break;
            }
        }
        ++index;
    }
    return row;
}

}  // namespace

// Keeps a reader checked out for one call.
class SqliteRecordStore::ReaderLease {
public:
    ReaderLease(SqliteRecordStore& store, std::unique_ptr<SqliteConnection> connection)
        : store(store), connection(std::move(connection)) {}
    // Runs on early returns too, so a failed query doesn't lose its connection. Statements must be
    // reset by then: one left in mid-step would hold its read snapshot open while the connection
    // sits in the pool.
    ~ReaderLease() { store.ReturnReader(std::move(connection)); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    SqliteConnection& operator*() { return *connection; }

private:
    SqliteRecordStore& store;
    std::unique_ptr<SqliteConnection> connection;
};

SqliteRecordStore::SqliteRecordStore(std::string file, std::unique_ptr<SqliteConnection> writer)
    : file(std::move(file)), writer(std::move(writer)) {}

SqliteRecordStore::~SqliteRecordStore() = default;

Result<std::unique_ptr<SqliteRecordStore>> SqliteRecordStore::Open(const std::string& file) {
    using R = Result<std::unique_ptr<SqliteRecordStore>>;
    auto writer = SqliteConnection::Open(file, busyTimeoutMs);
    if (!writer) return R::Failure("SqliteRecordStore::Open(): " + writer.error());
    std::unique_ptr<SqliteRecordStore> store(new SqliteRecordStore(file, std::move(*writer)));
    if (auto s = store->Migrate(); !s) return R::Failure("SqliteRecordStore::Open(): migration failed: " + s.error());
    return R(std::move(store));
}

// Does all schema work in one transaction, so a failed step rolls back to the old schema. BEGIN
// IMMEDIATE takes the write lock at once, so when two processes open the file together the second
// looks at the tables only after the first has finished.
engine::Status SqliteRecordStore::Migrate() {
    std::lock_guard lock(writeMutex);
    SqliteConnection& db = *writer;
    if (auto s = db.Exec("BEGIN IMMEDIATE"); !s) return s;
    auto fail = [&](const engine::Status& s) {
        (void)db.Exec("ROLLBACK");
        return s;
    };
    for (const RecordKind* kind : RecordKinds::All()) {
        // AUTOINCREMENT keeps SQLite from giving the key of a deleted row to a new one; a key from
        // the client needs no such counter.
        std::string sql = "CREATE TABLE IF NOT EXISTS " + QuotedName(kind->table) + " (" + QuotedName(kind->key) +
                          (kind->clientKey ? " INTEGER PRIMARY KEY" : " INTEGER PRIMARY KEY AUTOINCREMENT");
        for (const Column& c : kind->columns) {
            if (std::string_view(c.name) == kind->key) continue;
            sql += std::string(", ") + QuotedName(c.name) + " " + SqlType(c.type) + " NOT NULL DEFAULT " + SqlDefault(c.type);
        }
        sql += ")";
        if (auto s = db.Exec(sql); !s) return fail(s);

        // Columns added since the table was made.
        std::string error;
        sqlite3_stmt* info = db.Prepare("SELECT name FROM pragma_table_info(?)", error);
        if (!info) return fail(engine::Status::Failure(error));
        sqlite3_bind_text(info, 1, kind->table, -1, SQLITE_STATIC);
        std::vector<std::string> existing;
        while (sqlite3_step(info) == SQLITE_ROW) {
            existing.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        }
        // The statement is cached and used again for the next kind, and the read must end before
        // the table is altered.
        sqlite3_reset(info);
        for (const Column& c : kind->columns) {
            if (std::find(existing.begin(), existing.end(), c.name) != existing.end()) continue;
            // SQLite adds a NOT NULL column to an existing table only when it has a non-null
            // default, which the rows already there then show.
            const std::string alter = "ALTER TABLE " + QuotedName(kind->table) + " ADD COLUMN " + QuotedName(c.name) + " " +
                                      SqlType(c.type) + " NOT NULL DEFAULT " + SqlDefault(c.type);
            if (auto s = db.Exec(alter); !s) return fail(s);
        }
    }
    // Indexes come last, since one may name a column that was only just added to an older table.
    for (const char* index : RecordKinds::Indexes()) {
        if (auto s = db.Exec(index); !s) return fail(s);
    }
    if (auto s = db.Exec("PRAGMA user_version = " + std::to_string(schemaVersion)); !s) return fail(s);
    return db.Exec("COMMIT");
}

Result<std::unique_ptr<SqliteConnection>> SqliteRecordStore::TakeReader() {
    {
        std::lock_guard lock(readersMutex);
        if (!readers.empty()) {
            auto c = std::move(readers.back());
            readers.pop_back();
            return c;
        }
    }
    // Opened outside the lock, so a slow open doesn't hold up other readers. The pool thus grows
    // to the largest number of reads that ran at once.
    return SqliteConnection::Open(file, busyTimeoutMs);
}

void SqliteRecordStore::ReturnReader(std::unique_ptr<SqliteConnection> reader) {
    std::lock_guard lock(readersMutex);
    readers.push_back(std::move(reader));
}

// Lives on the stack of the thread waiting in Write, which can't return before done is set, so the
// raw pointers in queued and batch stay valid.
struct SqliteRecordStore::PendingWrite {
    std::function<WriteResult(SqliteConnection&)> work;
    std::optional<WriteResult> result;
    bool done = false;
};

// Say A arrives first and leads with a batch of one. B and C queue up while A commits, then wait.
// When A finishes, one of them wakes, leads, and commits both in a single transaction; the other
// finds done set and returns its result.
SqliteRecordStore::WriteResult SqliteRecordStore::Write(std::function<WriteResult(SqliteConnection&)> work) {
    PendingWrite mine{std::move(work), std::nullopt, false};
    std::unique_lock lock(writeMutex);
    queued.push_back(&mine);
    while (!mine.done) {
        if (leading) {
            batchDone.wait(lock);
            continue;
        }
        // Lead: commit everything queued so far, then hand over.
        leading = true;
        std::vector<PendingWrite*> batch;
        batch.swap(queued);
        // The mutex is free during the commit so that later writes can queue for the next batch.
        // The leading flag, not the mutex, keeps the writer connection to one thread.
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        for (PendingWrite* w : batch) w->done = true;
        leading = false;
        // Wakes all waiters, because some have their result and others, queued during the commit,
        // need one of them to lead.
        batchDone.notify_all();
    }
    return std::move(*mine.result);
}

void SqliteRecordStore::CommitBatch(const std::vector<PendingWrite*>& batch) {
    SqliteConnection& db = *writer;
    if (auto begun = db.Exec("BEGIN IMMEDIATE"); !begun) {
        for (PendingWrite* w : batch) w->result = WriteResult::Failure("Write(): cannot begin: " + begun.error());
        return;
    }
    // Each write is one statement; a failed statement leaves the others of the batch intact.
    for (PendingWrite* w : batch) {
        // An exception left to escape would end the leader's call with leading still true, and the
        // other writers would wait forever.
        try {
            w->result = w->work(db);
        } catch (const std::exception& e) {
            w->result = WriteResult::Failure(std::string("Write(): ") + e.what());
        }
    }
    if (auto committed = db.Exec("COMMIT"); !committed) {
        (void)db.Exec("ROLLBACK");
        // Replaces results that looked successful, since none of the batch reached the disk.
        for (PendingWrite* w : batch) w->result = WriteResult::Failure("Write(): commit failed: " + committed.error());
    }
}

Result<std::optional<Json>> SqliteRecordStore::Create(const RecordKind& kind, const Json& row) {
    using R = Result<std::optional<Json>>;
    std::string names;
    std::string marks;
    std::vector<const Column*> bound;
    for (const Column& c : kind.columns) {
        // An assigned key is left out so that SQLite picks it; a media insert therefore binds
        // seven of its eight columns.
        if (!kind.clientKey && std::string_view(c.name) == kind.key) continue;
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += QuotedName(c.name);
        marks += "?";
        bound.push_back(&c);
    }
    const std::string sql = "INSERT INTO " + QuotedName(kind.table) + " (" + names + ") VALUES (" + marks + ")";

    // Another thread may run this closure as leader. Capturing by reference still works because
    // this call stays in Write until the batch is done.
    return Write([&](SqliteConnection& db) -> R {
        std::string error;
        sqlite3_stmt* statement = db.Prepare(sql, error);
        if (!statement) return R::Failure("Create(): " + error);
        for (size_t i = 0; i < bound.size(); ++i) {
            SqliteConnection::Bind(statement, static_cast<int>(i + 1), ColumnValue(row, *bound[i]));
        }
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        // ColumnValue never yields null, so the constraint that fails here is the primary key: the
        // key is taken.
        if (rc == SQLITE_CONSTRAINT && kind.clientKey) return R(std::nullopt);
        if (rc != SQLITE_DONE) return R::Failure("Create(): " + db.LastError());
        Json stored = StoredRow(kind, row);
        // Read before the batch's next write runs, so the id is that of this insert.
        if (!kind.clientKey) stored[kind.key] = db.LastInsertId();
        return R(std::optional<Json>(std::move(stored)));
    });
}

Result<std::optional<Json>> SqliteRecordStore::Find(const RecordKind& kind, long long key) {
    using R = Result<std::optional<Json>>;
    auto taken = TakeReader();
    if (!taken) return R::Failure("Find(): " + taken.error());
    ReaderLease lease(*this, std::move(*taken));
    const std::string sql =
        "SELECT " + SelectColumns(kind) + " FROM " + QuotedName(kind.table) + " WHERE " + QuotedName(kind.key) + " = ?";
    std::string error;
    sqlite3_stmt* statement = (*lease).Prepare(sql, error);
    if (!statement) return R::Failure("Find(): " + error);
    sqlite3_bind_int64(statement, 1, key);
    const int rc = sqlite3_step(statement);
    std::optional<Json> row;
    if (rc == SQLITE_ROW) {
        row = ReadRow(statement, kind);
    } else if (rc != SQLITE_DONE) {
        // Copied before the reset and before the lease gives the connection to another thread.
        error = (*lease).LastError();
        sqlite3_reset(statement);
        return R::Failure("Find(): " + error);
    }
    sqlite3_reset(statement);
    return R(std::move(row));
}

Result<std::optional<Json>> SqliteRecordStore::Update(const RecordKind& kind, long long key, const Json& row) {
    using R = Result<std::optional<Json>>;
    std::string sets;
    std::vector<const Column*> bound;
    for (const Column& c : kind.columns) {
        if (std::string_view(c.name) == kind.key) continue;
        if (!sets.empty()) sets += ", ";
        sets += QuotedName(c.name) + " = ?";
        bound.push_back(&c);
    }
    const std::string sql = "UPDATE " + QuotedName(kind.table) + " SET " + sets + " WHERE " + QuotedName(kind.key) + " = ?";

    return Write([&](SqliteConnection& db) -> R {
        std::string error;
        sqlite3_stmt* statement = db.Prepare(sql, error);
        if (!statement) return R::Failure("Update(): " + error);
        int index = 1;
        for (const Column* c : bound) SqliteConnection::Bind(statement, index++, ColumnValue(row, *c));
        // After the loop index is one past the last SET value, which is the place of the key in
        // the WHERE clause.
        sqlite3_bind_int64(statement, index, key);
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE) return R::Failure("Update(): " + db.LastError());
        // SQLite counts matched rows even when the new values equal the old, so zero means that no
        // row has this key.
        if (db.Changes() == 0) return R(std::nullopt);
        Json stored = StoredRow(kind, row);
        // The key from the call wins over whatever key the row carried.
        stored[kind.key] = key;
        return R(std::optional<Json>(std::move(stored)));
    });
}

Result<ListResult> SqliteRecordStore::List(const RecordKind& kind, const ListQuery& query) {
    using R = Result<ListResult>;
    std::string where;
    // Only the kind's own column name enters the SQL; the caller's name just serves for the
    // lookup. Two filters give WHERE "a" = ? AND "b" = ?.
    for (const auto& [name, value] : query.equals) {
        const Column* c = kind.Find(name);
        if (!c) return R::Failure("List(): no column " + name + " in " + kind.table);
        where += where.empty() ? " WHERE " : " AND ";
        where += QuotedName(c->name) + " = ?";
    }
    auto taken = TakeReader();
    if (!taken) return R::Failure("List(): " + taken.error());
    ReaderLease lease(*this, std::move(*taken));
    SqliteConnection& db = *lease;

    // Returns the next free parameter index: with two filters it is 3, so LIMIT binds at 3 and
    // OFFSET at 4.
    auto bindFilters = [&](sqlite3_stmt* statement) {
        int index = 1;
        for (const auto& [name, value] : query.equals) SqliteConnection::Bind(statement, index++, value);
        return index;
    };

    ListResult result;
    std::string error;
    sqlite3_stmt* count = db.Prepare("SELECT COUNT(*) FROM " + QuotedName(kind.table) + where, error);
    if (!count) return R::Failure("List(): " + error);
    bindFilters(count);
    if (sqlite3_step(count) == SQLITE_ROW) result.total = sqlite3_column_int(count, 0);
    sqlite3_reset(count);

    const std::string sql = "SELECT " + SelectColumns(kind) + " FROM " + QuotedName(kind.table) + where + " ORDER BY " +
                            kind.orderBy + " LIMIT ? OFFSET ?";
    sqlite3_stmt* statement = db.Prepare(sql, error);
    if (!statement) return R::Failure("List(): " + error);
    const int next = bindFilters(statement);
    sqlite3_bind_int64(statement, next, query.pageSize);
    // Page 3 of 20 rows skips 40. The cast comes before the product so that a high page number
    // doesn't overflow int.
    sqlite3_bind_int64(statement, next + 1, static_cast<long long>(query.page - 1) * query.pageSize);
    int rc = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) result.rows.push_back(ReadRow(statement, kind));
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) return R::Failure("List(): " + db.LastError());
    return R(std::move(result));
}

}  // namespace backend
