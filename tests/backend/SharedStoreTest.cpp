/*
 * Runs several backend servers against one PostgreSQL database and compares what they answer over
 * HTTP. The servers are told apart by port, so a test can write through one and read through
 * another. The second test replays a list of requests on PostgreSQL and on SQLite and compares the
 * answers, and the last one starts servers from parallel threads. On any other store the fixture
 * skips its tests, after the base setup has run.
 */
#include <gtest/gtest.h>

#include <thread>

#include "BackendFixture.h"
#include "TestDatabase.h"

namespace backend_test {
namespace {

using engine::Json;

class SharedStoreTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        if (!OnPostgres()) GTEST_SKIP() << "only a PostgreSQL database is shared by several backends";
    }
    // Returns a running server that the caller owns and stops, or null after a recorded failure. A
    // gtest ASSERT can't be used in a function that returns a value, so callers must check the
    // pointer.
    std::unique_ptr<backend::BackendServer> StartAnother(bool seed) {
        auto created = backend::BackendServer::Create(Options(100, seed, false));
        EXPECT_TRUE(created) << created.error();
        if (!created) return nullptr;
        (*created)->Start();
        return std::move(*created);
    }
    static Json Body(const Answer& answer) { return Json::parse(answer.body, nullptr, false); }
};

TEST_F(SharedStoreTest, TwoBackendsOnOneDatabaseSeeEachOthersWritesAtOnce) {
    StartServer();
    auto other = StartAnother(true);
    ASSERT_TRUE(other);
    const int a = server->Port();
    const int b = other->Port();

    // The second backend seeded nothing more: the levels are there once.
    const Json levels = Body(CallAt(b, rest::Method::Get, "gameround/?account_id=0"));
    EXPECT_EQ(levels["count"], ShippedLevelCount());

    // B reads the leaderboard first, so an answer kept there would now be stale.
    EXPECT_EQ(Body(CallAt(b, rest::Method::Get, "statistics/?page=1"))["count"], 0);
    const Json stat{{"stat_id", 0},   {"account_id", 7}, {"type_id", 0},  {"total_count", 3},
                    {"total_success", 1}, {"total_time", "0"}, {"info", "{}"}, {"created_time", ""}};
    const Answer created = CallAt(a, rest::Method::Post, "statistics/", stat.dump());
    ASSERT_EQ(created.status, 201) << created.body;
    const long long id = Body(created)["stat_id"].get<long long>();
    const Json board = Body(CallAt(b, rest::Method::Get, "statistics/?page=1"));
    ASSERT_EQ(board["count"], 1);
    EXPECT_EQ(board["results"][0]["stat_id"], id);

    Json raised = stat;
    raised["stat_id"] = id;
    raised["total_count"] = 9;
    const std::string path = "statistics/" + std::to_string(id) + "/";
    // Now the write goes through B and the read through A, the reverse of the create above; an
    // answer of 3 instead of 9 would be stale.
    ASSERT_EQ(CallAt(b, rest::Method::Put, path, raised.dump()).status, 200);
    EXPECT_EQ(Body(CallAt(a, rest::Method::Get, "statistics/?page=1"))["results"][0]["total_count"], 9);

    // Any backend serves any picture: the media folder is shared with the database.
    const long long picture = levels["results"][0]["media_id"].get<long long>();
    const std::string download = "downloads/?media_id=" + std::to_string(picture);
    const Answer fromA = CallAt(a, rest::Method::Get, download);
    ASSERT_EQ(fromA.status, 200);
    EXPECT_EQ(CallAt(b, rest::Method::Get, download).body, fromA.body);
    other->Stop();
}

TEST_F(SharedStoreTest, PostgresqlAndSqliteGiveTheSameAnswersByteForByte) {
    StartServer(2, false);
    // The leading options repeat those given to StartServer, since a difference could change the
    // answers. The database file and media folder are separate, so the two servers share no
    // records.
    backend::BackendOptions onSqlite = Options(2, false, false);
    onSqlite.dbFile = (DataDir() / "compare.db").string();
    onSqlite.mediaDir = (DataDir() / "compare-media").string();
    auto created = backend::BackendServer::Create(onSqlite);
    ASSERT_TRUE(created) << created.error();
    auto sqlite = std::move(*created);
    sqlite->Start();

    const auto stat = [](int account, int total) {
        return Json{{"stat_id", 0},        {"account_id", account}, {"type_id", 0},  {"total_count", total},
                    {"total_success", 1},  {"total_time", "0:01"},   {"info", "{\"a\":[1]}"},
                    {"created_time", "2026-01-02T03:04:05"}}.dump();
    };
    const Json access{{"account_id", 5}, {"count", 1}, {"avg_duration", "2"}, {"total_time", "3"},
                      {"last_updated", "t"}};
    // The quotes, semicolon and dashes would alter a statement built by pasting text into SQL, and
    // the characters in "extra" take two and three bytes in UTF-8. A later step looks the device
    // up by this UUID, percent-encoded.
    const Json device{{"dev_id", 0}, {"UUID", "serial 'x'; --"}, {"manufactor", "m"}, {"accounts_info", "{}"},
                      {"extra", "\u00e9\u4e2d"}, {"created_time", "t"}};
    const Json account{{"account_id", 0}, {"name", "n"}, {"age", 3},  {"gender", 1},  {"grade", 2}, {"info", "i"},
                       {"media_id", 0},   {"performance_id", 0}, {"inventory_id", 0}, {"created_time", "t"}};
    struct Step {
        rest::Method method;
        std::string path;
        std::string body;
    };
    // Order matters, as requests work on what earlier ones left. Two of the three statistics tie
    // at a total of 20, so an ordering by that value must break the tie alike on both stores.
    // Later steps update ids 1 and 9, post one access key twice, and read accounts/2 after a
    // single account was created.
    const Step steps[] = {
        {rest::Method::Post, "statistics/", stat(7, 5)},
        {rest::Method::Post, "statistics/", stat(8, 20)},
        {rest::Method::Post, "statistics/", stat(7, 20)},
        {rest::Method::Get, "statistics/?page=1", ""},
        {rest::Method::Get, "statistics/?page=2", ""},
        {rest::Method::Get, "statistics/?page=3", ""},
        {rest::Method::Get, "statistics/?account_id=7", ""},
        {rest::Method::Put, "statistics/1/", stat(7, 50)},
        {rest::Method::Put, "statistics/9/", stat(7, 50)},
        {rest::Method::Get, "statistics/?page=1", ""},
        {rest::Method::Post, "access/", access.dump()},
        {rest::Method::Post, "access/", access.dump()},
        {rest::Method::Get, "access/5", ""},
        {rest::Method::Post, "tessarodevices/", device.dump()},
        {rest::Method::Get, "tessarodevices/?UUID=serial%20%27x%27%3B%20--", ""},
        {rest::Method::Get, "tessarodevices/1", ""},
        {rest::Method::Post, "accounts/", account.dump()},
        {rest::Method::Put, "accounts/1/", account.dump()},
        {rest::Method::Get, "accounts/1", ""},
        {rest::Method::Get, "accounts/2", ""},
        {rest::Method::Get, "gameround/?account_id=0", ""},
        {rest::Method::Get, "promotions/", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        const Answer expected = CallAt(sqlite->Port(), step.method, step.path, step.body);
        const Answer answer = Call(step.method, step.path, step.body);
        EXPECT_EQ(answer.status, expected.status);
        // Page links name the server's own port; everything else is the same bytes.
        std::string body = answer.body;
        // The colon and slash keep the port's digits from matching elsewhere in the body, such as
        // inside an id.
        const std::string own = ":" + std::to_string(server->Port()) + "/";
        // With ports 5001 and 5002, ":5001/" becomes ":5002/". The search resumes at the replaced
        // text and still ends, because the two running servers have different ports.
        for (auto at = body.find(own); at != std::string::npos; at = body.find(own, at)) {
            body.replace(at, own.size(), ":" + std::to_string(sqlite->Port()) + "/");
        }
        EXPECT_EQ(body, expected.body);
    }
    sqlite->Stop();
}

TEST_F(SharedStoreTest, BackendsStartingTogetherMakeTheSchemaAndSeedTheLevelsOnce) {
    constexpr int backends = 4;
    // Sized up front so that each thread fills its own slot: no lock is needed and no element
    // moves meanwhile.
    std::vector<std::unique_ptr<backend::BackendServer>> started(backends);
    std::vector<std::thread> starting;
    for (int i = 0; i < backends; ++i) starting.emplace_back([&, i] { started[i] = StartAnother(true); });
    // Joined before the first ASSERT, which may return early: destroying a thread that is still
    // joinable ends the process.
    for (auto& t : starting) t.join();
    for (const auto& s : started) ASSERT_TRUE(s);
    const Json levels = Body(CallAt(started[0]->Port(), rest::Method::Get, "gameround/?account_id=0"));
    EXPECT_EQ(levels["count"], ShippedLevelCount());
    for (auto& s : started) s->Stop();
}

}  // namespace
}  // namespace backend_test
