/*
 * Turns each record call into SQL built from the RecordKind's table and columns, and runs it on a
 * connection borrowed from a shared pool. A call builds its SQL and text parameters first, then
 * takes a connection, wraps it in a lease and runs the statement through that lease, which
 * prepares it once per connection. The transaction is declared after the lease, so it ends before
 * the connection goes back to the pool. Opening migrates the schema before the store is handed
 * out. Database exceptions are caught in the call and returned as failures.
 */
#include "PostgresRecordStore.h"

#include <pqxx/pqxx>

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace backend {

namespace {

using engine::Json;
template <class T>
using Result = engine::Result<T>;

/// Idle connections kept for reuse; more are opened while many calls run at once.
constexpr std::size_t maxIdleConnections = 32;
/// Keys of the advisory locks that serialise processes starting together: schema changes, and
/// work that must run once (seeding).
constexpr long long migrationLockKey = 0x626c6f636b;  // "block"
// A key of its own, so a process that is only migrating does not wait for another's long exclusive
// work.
constexpr long long exclusiveLockKey = migrationLockKey + 1;

// Int maps to 64 bits because keys and integers are read back as long long.
const char* SqlType(ColumnType type) {
    switch (type) {
        case ColumnType::Int: return "BIGINT";
        case ColumnType::Bool: return "BOOLEAN";
        case ColumnType::Text: break;
    }
    return "TEXT";
}

// The result is SQL text, not a value. Migrate() needs it because a NOT NULL column can be added
// to a table that already has rows only if they get a default.
const char* SqlDefault(ColumnType type) {
    switch (type) {
        case ColumnType::Int: return "0";
        case ColumnType::Bool: return "false";
        case ColumnType::Text: break;
    }
    return "''";
}

/// A value as the text parameter of a column of that type (values arrive checked by the routes).
std::string Parameter(const Json& value, ColumnType type) {
    // Strings go as they are; dump() below would wrap them in JSON quotes.
    if (value.is_string()) return value.get<std::string>();
    if (type == ColumnType::Bool) {
        if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
        // A number other than zero counts as true, so 2 gives "true"; null gives "false".
        return value.is_number() && value.get<double>() != 0 ? "true" : "false";
    }
    // PostgreSQL does not read "true" as a BIGINT, so a boolean in an integer column is sent as 1
    // or 0.
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    return value.dump();
}

// Reads fields by position, so the SELECT must list the columns in the order of kind.columns.
// Fields after them are ignored, which lets List() append its total.
Json ReadRow(const pqxx::row& fields, const RecordKind& kind) {
    Json row = Json::object();
    // Columns are distinct, so each is appended without looking for it first.
    auto& members = row.get_ref<Json::object_t&>();
    members.reserve(kind.columns.size());
    pqxx::row::size_type index = 0;
    for (const Column& c : kind.columns) {
        const pqxx::field field = fields[index++];
        switch (c.type) {
            case ColumnType::Int: members.emplace_back(c.name, field.as<long long>()); break;
            case ColumnType::Bool: members.emplace_back(c.name, field.as<bool>()); break;
            case ColumnType::Text: members.emplace_back(c.name, std::string(field.c_str(), field.size())); break;
        }
    }
    return row;
}

}  // namespace

// A connection with the statements prepared on it so far: each statement this store runs is
// parsed and planned once per connection, not once per call.
struct PooledConnection {
    explicit PooledConnection(const std::string& url) : link(url) {}

    pqxx::connection link;
    // A prepared statement exists only in its own server session, so this map has to live and die
    // with the connection.
    std::unordered_map<std::string, std::string> prepared;  // SQL text -> statement name
};

// Connections to the database, opened on demand and kept for reuse.
class PostgresRecordStore::Pool {
public:
    explicit Pool(std::string url) : url(std::move(url)) {}

    // Hands out the connection returned last, or opens a new one when none is idle. There is no
    // upper limit on open connections here.
    Result<std::unique_ptr<PooledConnection>> Take() {
        using R = Result<std::unique_ptr<PooledConnection>>;
        {
            std::lock_guard lock(mutex);
            if (!idle.empty()) {
                auto c = std::move(idle.back());
                idle.pop_back();
                return R(std::move(c));
            }
        }
        // Connecting happens after the lock is released, so a slow connect does not hold up calls
        // that could reuse an idle connection.
        try {
            auto connection = std::make_unique<PooledConnection>(url);
            // An acknowledged write must be on the server's disk, whatever the server's default.
            pqxx::nontransaction(connection->link).exec("SET synchronous_commit = on");
            return R(std::move(connection));
        } catch (const std::exception& e) {
            return R::Failure(std::string("cannot connect to the database: ") + e.what());
        }
    }

    void Return(std::unique_ptr<PooledConnection> connection) {
        std::lock_guard lock(mutex);
        // Past the limit the connection is closed by its unique_ptr: if 40 calls ran at once and
        // all return, 32 connections stay and 8 are closed.
        if (idle.size() < maxIdleConnections) idle.push_back(std::move(connection));
    }

private:
    const std::string url;
    std::mutex mutex;
    std::vector<std::unique_ptr<PooledConnection>> idle;
};

// Keeps a connection checked out for one call; a broken one is dropped instead of returned.
class PostgresRecordStore::Lease {
public:
    // Takes over the connection, which must not be null. The pool is held by reference and has to
    // outlive the lease.
    Lease(Pool& pool, std::unique_ptr<PooledConnection> connection) : pool(pool), connection(std::move(connection)) {}
    ~Lease() {
        // A connection that is not returned here is destroyed with the member, and its prepared
        // statements go with it.
        if (connection->link.is_open()) pool.Return(std::move(connection));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() { return connection->link; }

    /// Runs `sql` with text parameters as a statement prepared on this connection.
    pqxx::result Run(pqxx::transaction_base& work, const std::string& sql, const std::vector<std::string>& parameters) {
        // The SQL text is the key, so callers put values in parameters; text that changed with
        // each value would prepare a new statement every time.
        auto [at, added] = connection->prepared.try_emplace(sql);
        if (added) {
            // The new entry is already counted, so the first statement is "q1" and the second
            // "q2". Entries are removed only when their own prepare fails, which keeps the names
            // distinct.
            at->second = "q" + std::to_string(connection->prepared.size());
            try {
                connection->link.prepare(at->second, sql);
            } catch (...) {
                // Without this, the next call with the same SQL would find the entry and run a
                // statement that was never prepared.
                connection->prepared.erase(at);
                throw;
            }
        }
        return work.exec_prepared(at->second, pqxx::prepare::make_dynamic_params(parameters));
    }

private:
    Pool& pool;
    std::unique_ptr<PooledConnection> connection;
};

// Makes only the empty pool; the first connection is opened by Migrate().
PostgresRecordStore::PostgresRecordStore(std::string url) : pool(std::make_unique<Pool>(std::move(url))) {}

// Defined here because Pool is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
PostgresRecordStore::~PostgresRecordStore() = default;

Result<std::unique_ptr<PostgresRecordStore>> PostgresRecordStore::Open(const std::string& url) {
    using R = Result<std::unique_ptr<PostgresRecordStore>>;
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<PostgresRecordStore> store(new PostgresRecordStore(url));
    // An unreachable database shows up here, so a store that was handed out has connected and
    // migrated at least once.
    if (auto s = store->Migrate(); !s) return R::Failure("PostgresRecordStore::Open(): " + s.error());
    return R(std::move(store));
}

// Brings all tables, columns and indexes up to date in one transaction, so a failure on the way
// leaves the schema as it was. Running it again on a current schema is expected, hence the IF NOT
// EXISTS clauses.
engine::Status PostgresRecordStore::Migrate() {
    auto taken = pool->Take();
    if (!taken) return engine::Status::Failure(taken.error());
    Lease lease(*pool, std::move(*taken));
    try {
        pqxx::work work(*lease);
        // Waits for any other process that is migrating. The lock belongs to the transaction and
        // is released by commit or rollback, so it needs no unlock.
        work.exec_params("SELECT pg_advisory_xact_lock($1)", migrationLockKey);
        for (const RecordKind* kind : RecordKinds::All()) {
            // BIGSERIAL makes the server number new rows; with a client key the column is a plain
            // BIGINT that each insert must fill.
            std::string sql = "CREATE TABLE IF NOT EXISTS " + QuotedName(kind->table) + " (" + QuotedName(kind->key) +
                              (kind->clientKey ? " BIGINT PRIMARY KEY" : " BIGSERIAL PRIMARY KEY");
            std::string added;
            for (const Column& c : kind->columns) {
                // The key is already declared at the head of the statement.
                if (std::string_view(c.name) == kind->key) continue;
                const std::string column =
                    QuotedName(c.name) + " " + SqlType(c.type) + " NOT NULL DEFAULT " + SqlDefault(c.type);
                sql += ", " + column;
                // Columns added since the table was made.
                added += (added.empty() ? "" : ", ") + std::string("ADD COLUMN IF NOT EXISTS ") + column;
            }
            work.exec(sql + ")");
            // Needed for a table that existed before, where CREATE TABLE did nothing. On a new
            // table each ADD COLUMN finds its column and changes nothing.
            if (!added.empty()) work.exec("ALTER TABLE " + QuotedName(kind->table) + " " + added);
        }
        // Indexes come last because they may name columns that were only just added.
        for (const char* index : RecordKinds::Indexes()) work.exec(index);
        work.commit();
        return engine::Status();
    } catch (const std::exception& e) {
        return engine::Status::Failure(std::string("migration failed: ") + e.what());
    }
}

// Runs `work` while holding a lock that one session in the database can have at a time. The work
// must not call Exclusively() again: the inner call would wait on another connection for the lock
// held here.
engine::Status PostgresRecordStore::Exclusively(const std::function<engine::Status()>& work) {
    // The lock belongs to a connection of its own, held for the whole work, which runs its own
    // calls on other connections.
    auto taken = pool->Take();
    if (!taken) return engine::Status::Failure("Exclusively(): " + taken.error());
    Lease lease(*pool, std::move(*taken));
    try {
        // This lock belongs to the session, not to a transaction, so it stays held after the
        // statement ends. The call blocks until the lock is free.
        pqxx::nontransaction(*lease).exec_params("SELECT pg_advisory_lock($1)", exclusiveLockKey);
    } catch (const std::exception& e) {
        return engine::Status::Failure(std::string("Exclusively(): ") + e.what());
    }
    // A failure of the work is kept in `result`, so the unlock below still runs before it is
    // returned.
    engine::Status result = work();
    try {
        pqxx::nontransaction(*lease).exec_params("SELECT pg_advisory_unlock($1)", exclusiveLockKey);
    } catch (const std::exception& e) {
        // The lock goes with its connection, which is dropped as broken.
        (*lease).disconnect();
    }
    return result;
}

// Inserts one row and returns it as stored, or nullopt when a client-chosen key already exists.
Result<std::optional<Json>> PostgresRecordStore::Create(const RecordKind& kind, const Json& row) {
    using R = Result<std::optional<Json>>;
    std::string names;
    std::string marks;
    std::vector<std::string> parameters;
    for (const Column& c : kind.columns) {
        // A key made by the server is left out of the insert, so that its sequence fills it.
        if (!kind.clientKey && std::string_view(c.name) == kind.key) continue;
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        parameters.push_back(Parameter(ColumnValue(row, c), c.type));
        names += QuotedName(c.name);
        // The mark is numbered after the push, so the first column gets $1 and the third $3,
        // matching its place in the parameters.
        marks += "$" + std::to_string(parameters.size());
    }
    // With ON CONFLICT DO NOTHING a clash is no error but returns no row, which is how a taken key
    // is told apart from a failure.
    const std::string sql = "INSERT INTO " + QuotedName(kind.table) + " (" + names + ") VALUES (" + marks + ")" +
                            (kind.clientKey ? " ON CONFLICT DO NOTHING" : "") + " RETURNING " + QuotedName(kind.key);
    auto taken = pool->Take();
    if (!taken) return R::Failure("Create(): " + taken.error());
    Lease lease(*pool, std::move(*taken));
    try {
        // A single statement commits by itself, so no BEGIN and COMMIT round trips are needed.
        pqxx::nontransaction work(*lease);
        const pqxx::result inserted = lease.Run(work, sql, parameters);
        if (inserted.empty()) return R(std::nullopt);  // the client's key is taken
        Json stored = StoredRow(kind, row);
        // The row passed in can't know this key; it comes from the RETURNING clause.
        if (!kind.clientKey) stored[kind.key] = inserted[0][0].as<long long>();
        return R(std::optional<Json>(std::move(stored)));
    } catch (const std::exception& e) {
        return R::Failure(std::string("Create(): ") + e.what());
    }
}

Result<std::optional<Json>> PostgresRecordStore::Find(const RecordKind& kind, long long key) {
    using R = Result<std::optional<Json>>;
    const std::string sql =
        "SELECT " + SelectColumns(kind) + " FROM " + QuotedName(kind.table) + " WHERE " + QuotedName(kind.key) + " = $1";
    auto taken = pool->Take();
    if (!taken) return R::Failure("Find(): " + taken.error());
    Lease lease(*pool, std::move(*taken));
    try {
        pqxx::nontransaction work(*lease);
        // The key travels as text; the server gives $1 the type of the column it is compared with.
        const pqxx::result found = lease.Run(work, sql, {std::to_string(key)});
        if (found.empty()) return R(std::nullopt);
        return R(std::optional<Json>(ReadRow(found[0], kind)));
    } catch (const std::exception& e) {
        return R::Failure(std::string("Find(): ") + e.what());
    }
}

// Writes all columns except the key, not just changed ones, and returns nullopt when no row has
// that key.
Result<std::optional<Json>> PostgresRecordStore::Update(const RecordKind& kind, long long key, const Json& row) {
    using R = Result<std::optional<Json>>;
    std::string sets;
    std::vector<std::string> parameters;
    for (const Column& c : kind.columns) {
        if (std::string_view(c.name) == kind.key) continue;
        if (!sets.empty()) sets += ", ";
        parameters.push_back(Parameter(ColumnValue(row, c), c.type));
        sets += QuotedName(c.name) + " = $" + std::to_string(parameters.size());
    }
    // The key is bound last: with two other columns they take $1 and $2, and the WHERE clause uses
    // $3.
    parameters.push_back(std::to_string(key));
    const std::string sql = "UPDATE " + QuotedName(kind.table) + " SET " + sets + " WHERE " + QuotedName(kind.key) + " = $" +
                            std::to_string(parameters.size());
    auto taken = pool->Take();
    if (!taken) return R::Failure("Update(): " + taken.error());
    Lease lease(*pool, std::move(*taken));
    try {
        pqxx::nontransaction work(*lease);
        const pqxx::result updated = lease.Run(work, sql, parameters);
        if (updated.affected_rows() == 0) return R(std::nullopt);
        Json stored = StoredRow(kind, row);
        // The key argument decides which row is written, so it also replaces whatever key `row`
        // carried.
        stored[kind.key] = key;
        return R(std::optional<Json>(std::move(stored)));
    } catch (const std::exception& e) {
        return R::Failure(std::string("Update(): ") + e.what());
    }
}

// Returns one page of rows that match all the `equals` filters, plus the number of matches over
// all pages. Without filters the WHERE clause stays empty and the whole table counts.
Result<ListResult> PostgresRecordStore::List(const RecordKind& kind, const ListQuery& query) {
    using R = Result<ListResult>;
    std::string where;
    std::vector<std::string> parameters;
    for (const auto& [name, value] : query.equals) {
        // Only a name found among the kind's columns gets into the SQL; values are bound as
        // parameters.
        const Column* c = kind.Find(name);
        if (!c) return R::Failure("List(): no column " + name + " in " + kind.table);
        parameters.push_back(Parameter(value, c->type));
        where += where.empty() ? " WHERE " : " AND ";
        where += QuotedName(c->name) + " = $" + std::to_string(parameters.size());
    }
    // The total rides along with the page, so both come from one statement and one snapshot; only
    // a page past the end needs the count on its own.
    const std::string count = "SELECT COUNT(*) FROM " + QuotedName(kind.table) + where;
    // The count alone uses only the filter parameters, so the page's two extra ones go into a
    // copy. Being last, they leave the filter numbers valid in both the page query and the count
    // inside it.
    std::vector<std::string> paged = parameters;
    paged.push_back(std::to_string(query.pageSize));
    // Pages start at 1. With one filter, page 3 and size 20, the parameters are the filter, "20"
    // and "40", used as LIMIT $2 OFFSET $3. The cast makes the product 64 bits wide, so a high
    // page number does not overflow int.
    paged.push_back(std::to_string(static_cast<long long>(query.page - 1) * query.pageSize));
    const std::string select = "SELECT " + SelectColumns(kind) + ", (" + count + ") FROM " + QuotedName(kind.table) +
                               where + " ORDER BY " + kind.orderBy + " LIMIT $" + std::to_string(paged.size() - 1) +
                               " OFFSET $" + std::to_string(paged.size());
    auto taken = pool->Take();
    if (!taken) return R::Failure("List(): " + taken.error());
    Lease lease(*pool, std::move(*taken));
    try {
        pqxx::nontransaction read(*lease);
        ListResult result;
        const pqxx::result page = lease.Run(read, select, paged);
        for (const pqxx::row& fields : page) result.rows.push_back(ReadRow(fields, kind));
        // The total is repeated in each row after the kind's own columns, so its index is the
        // column count. An empty page has no row to carry it.
        result.total = page.empty() ? lease.Run(read, count, parameters)[0][0].as<int>()
                                    : page[0][static_cast<pqxx::row::size_type>(kind.columns.size())].as<int>();
        return R(std::move(result));
    } catch (const std::exception& e) {
        return R::Failure(std::string("List(): ") + e.what());
    }
}

}  // namespace backend
