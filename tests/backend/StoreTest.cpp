/*
 * Drives the record stores directly, with no server in between. The first test opens an SQLite
 * file with an older table and checks what opening it changed; the others go through
 * OpenRecordStore on a fresh database. Create, Find and Update answer in two layers: the outer one
 * says whether the call worked, the inner one whether there was a record to give back. That is why
 * many checks test both.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <numeric>
#include <set>
#include <thread>

#include "TestCertificates.h"
#include "backend/SqliteConnection.h"
#include "TestDatabase.h"
#include "backend/OpenRecordStore.h"
#include "backend/SqliteRecordStore.h"

namespace {

using backend::RecordKinds;
using engine::Json;

long long QueryInt(sqlite3_stmt* statement) {
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    return sqlite3_column_int64(statement, 0);
}

TEST(SqliteRecordStore, OpensInWalWithFullSyncAndMigratesAnOlderSchema) {
    test_support::TempFolder folder;
    const std::string file = (folder.Path() / "old.db").string();
    {
        // A statistics table from before "info" and "created_time" existed, with one row.
        auto old = backend::SqliteConnection::Open(file, 1000);
        // The old connection lives in this block, so it is gone before the store opens the same
        // file.
        ASSERT_TRUE(old);
        ASSERT_TRUE((*old)->Exec("CREATE TABLE statistics (stat_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "account_id INTEGER NOT NULL DEFAULT 0, type_id INTEGER NOT NULL DEFAULT 0, "
                                 "total_count INTEGER NOT NULL DEFAULT 0, total_success INTEGER NOT NULL DEFAULT 0, "
                                 "total_time TEXT NOT NULL DEFAULT '')"));
        // The first row of an AUTOINCREMENT table gets id 1, which is the id looked up below.
        ASSERT_TRUE((*old)->Exec("INSERT INTO statistics (account_id, total_count) VALUES (9, 40)"));
    }
    auto store = backend::SqliteRecordStore::Open(file);
    ASSERT_TRUE(store) << store.error();

    auto kept = (*store)->Find(RecordKinds::Statistic(), 1);
    ASSERT_TRUE(kept && *kept);
    EXPECT_EQ((**kept)["account_id"], 9);
    EXPECT_EQ((**kept)["total_count"], 40);
    EXPECT_EQ((**kept)["info"], "");
    EXPECT_EQ((**kept)["created_time"], "");

    // The synchronous setting belongs to a connection, so this one shows what
    // SqliteConnection::Open sets. The journal mode "wal" and user_version are kept in the file,
    // so they also show what the store left there.
    auto check = backend::SqliteConnection::Open(file, 1000);
    ASSERT_TRUE(check);
    std::string error;
    EXPECT_EQ(QueryInt((*check)->Prepare("PRAGMA synchronous", error)), 2) << "FULL";
    EXPECT_EQ(QueryInt((*check)->Prepare("PRAGMA user_version", error)), 1);
    sqlite3_stmt* mode = (*check)->Prepare("PRAGMA journal_mode", error);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_reset(mode);
    // The old file had a statistics table alone, so listing the other kinds proves that their
    // tables were added.
    for (const auto* kind : RecordKinds::All()) {
        SCOPED_TRACE(kind->table);
        auto listed = (*store)->List(*kind, {});
        EXPECT_TRUE(listed) << listed.error();
    }
}

// These hold for every store: they run on SQLite and, in the PostgreSQL run, on PostgreSQL.
TEST(RecordStore, ClientKeysAreUniqueAndUpdatesNeedARecord) {
    test_support::TempFolder folder;
    auto store = backend::OpenRecordStore(backend_test::FreshDatabase(folder.Path()));
    ASSERT_TRUE(store) << store.error();
    const auto& access = RecordKinds::Access();
    const Json row{{"account_id", 5}, {"count", 1}, {"avg_duration", ""}, {"total_time", ""}, {"last_updated", "t"}};
    auto first = (*store)->Create(access, row);
    ASSERT_TRUE(first && *first);
    auto again = (*store)->Create(access, row);
    // A taken key is not an error: the call succeeds and the inner result is empty.
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again) << "taken key";

    Json changed = row;
    changed["count"] = 2;
    // No record has key 6, so the update must report that and not insert one.
    auto missing = (*store)->Update(access, 6, changed);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
    auto updated = (*store)->Update(access, 5, changed);
    ASSERT_TRUE(updated && *updated);
    auto read = (*store)->Find(access, 5);
    EXPECT_EQ((**read)["count"], 2);
    auto listed = (*store)->List(access, {{{"count", 2}}, 1, 10});
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->total, 1);
    // An unknown column has to fail the call; an empty list would hide the mistake.
    EXPECT_FALSE((*store)->List(access, {{{"no_such_column", 1}}, 1, 10})) << "unknown filter column";
}

}  // namespace

namespace {

// Eight threads create 40 statistics each, so 320 different ids are expected. They also compete
// for the same 40 access keys, 1000 to 1039, with 320 attempts in all.
TEST(RecordStore, ConcurrentWritesAllLandOnceAndTakenKeysStayTaken) {
    test_support::TempFolder folder;
    auto store = backend::OpenRecordStore(backend_test::FreshDatabase(folder.Path()));
    ASSERT_TRUE(store) << store.error();
    constexpr int threads = 8;
    constexpr int perThread = 40;
    std::vector<std::vector<long long>> ids(threads);
    std::vector<int> accessCreated(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                auto made = (*store)->Create(RecordKinds::Statistic(), Json{{"account_id", t}, {"total_count", i}});
                // A failed create adds no id, so it shows up after the join as fewer than 320
                // distinct ids.
                if (made && *made) ids[t].push_back((**made)["stat_id"].get<long long>());
                auto access = (*store)->Create(RecordKinds::Access(), Json{{"account_id", 1000 + i}, {"count", t}});
                if (access && *access) ++accessCreated[t];
            }
        });
    }
    for (auto& w : workers) w.join();

    std::set<long long> distinct;
    for (const auto& list : ids) distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(threads * perThread));
    auto all = (*store)->List(RecordKinds::Statistic(), {{}, 1, 1});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->total, threads * perThread);
    // A sum above 40 means a key was accepted twice, a sum below 40 that some key had no winner.
    EXPECT_EQ(std::accumulate(accessCreated.begin(), accessCreated.end(), 0), perThread) << "one winner per key";
}

}  // namespace
