#pragma once
// RecordStore on one SQLite file: a writer connection and a pool of readers (WAL lets them read
// while the writer commits). The schema is created, and missing columns added, at open.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RecordStore.h"

namespace backend {

class SqliteConnection;

class SqliteRecordStore : public RecordStore {
public:
    static engine::Result<std::unique_ptr<SqliteRecordStore>> Open(const std::string& file);
    ~SqliteRecordStore() override;

    engine::Result<std::optional<engine::Json>> Create(const RecordKind& kind, const engine::Json& row) override;
    engine::Result<std::optional<engine::Json>> Find(const RecordKind& kind, long long key) override;
    engine::Result<std::optional<engine::Json>> Update(const RecordKind& kind, long long key,
                                                       const engine::Json& row) override;
    engine::Result<ListResult> List(const RecordKind& kind, const ListQuery& query) override;

private:
    class ReaderLease;
    SqliteRecordStore(std::string file, std::unique_ptr<SqliteConnection> writer);
    engine::Status Migrate();
    engine::Result<std::unique_ptr<SqliteConnection>> TakeReader();
    void ReturnReader(std::unique_ptr<SqliteConnection> reader);

    std::string file;
    std::mutex writeMutex;
    std::unique_ptr<SqliteConnection> writer;
    std::mutex readersMutex;
    std::vector<std::unique_ptr<SqliteConnection>> readers;
};

}  // namespace backend
