#pragma once
// RecordStore on a PostgreSQL database that several backend processes may share. Every call runs
// in its own transaction on a pooled connection, with synchronous commit, so a write that returned
// is on the database server's disk. The schema is created, and missing columns added, at open;
// processes that start together take turns at it under an advisory lock.

#include <memory>
#include <string>

#include "RecordStore.h"

namespace backend {

class PostgresRecordStore : public RecordStore {
public:
    /// url: "postgresql://USER@HOST:PORT/DB" (any libpq connection URI).
    static engine::Result<std::unique_ptr<PostgresRecordStore>> Open(const std::string& url);
    ~PostgresRecordStore() override;

    engine::Result<std::optional<engine::Json>> Create(const RecordKind& kind, const engine::Json& row) override;
    engine::Result<std::optional<engine::Json>> Find(const RecordKind& kind, long long key) override;
    engine::Result<std::optional<engine::Json>> Update(const RecordKind& kind, long long key,
                                                       const engine::Json& row) override;
    engine::Result<ListResult> List(const RecordKind& kind, const ListQuery& query) override;
    /// Other processes write the same database, so no answer of this one may be kept.
    bool SoleWriter() const override { return false; }
    engine::Status Exclusively(const std::function<engine::Status()>& work) override;

private:
    class Pool;
    class Lease;

    explicit PostgresRecordStore(std::string url);
    engine::Status Migrate();

    std::unique_ptr<Pool> pool;
};

}  // namespace backend
