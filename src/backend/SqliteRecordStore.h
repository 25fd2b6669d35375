#pragma once
// RecordStore on one SQLite file: a writer connection and a pool of readers (WAL lets them read
// while the writer commits). Writes that arrive together share one transaction and one sync to
// disk (group commit); each returns only after that commit. The schema is created, and missing
// columns added, at open.

#include <condition_variable>
#include <functional>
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
    /// Readers have connections of their own and, in write-ahead-log mode, never wait for the writer.
    bool QuickReads() const override { return true; }

private:
    class ReaderLease;
    using WriteResult = engine::Result<std::optional<engine::Json>>;
    struct PendingWrite;

    SqliteRecordStore(std::string file, std::unique_ptr<SqliteConnection> writer);
    /// Runs work on the writer connection inside a commit shared with other waiting writes.
    WriteResult Write(std::function<WriteResult(SqliteConnection&)> work);
    void CommitBatch(const std::vector<PendingWrite*>& batch);
    engine::Status Migrate();
    engine::Result<std::unique_ptr<SqliteConnection>> TakeReader();
    void ReturnReader(std::unique_ptr<SqliteConnection> reader);

    std::string file;
    std::unique_ptr<SqliteConnection> writer;  // used by the batch leader only
    std::mutex writeMutex;
    std::condition_variable batchDone;
    std::vector<PendingWrite*> queued;
    bool leading = false;
    std::mutex readersMutex;
    std::vector<std::unique_ptr<SqliteConnection>> readers;
};

}  // namespace backend
