/*
 * Sends real HTTPS requests to a seeded server started for each test and checks statuses, JSON
 * bodies and what ends up stored. The first test follows records through creating, reading and
 * updating, with later steps using ids that earlier ones returned. Table-driven tests then cover
 * wrong URLs and bodies, and the rest cover partial updates, TLS trust, retries and SQL-like text.
 * Requests start asynchronously, and it is Await, AwaitFailure or Call that drives the client
 * until they settle, so a promise has to go through one of these before its value is read.
 */
#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/RecordBody.h"
#include "platform/engine/log/Log.h"
#include "services/records/Access.h"
#include "services/records/Account.h"
#include "services/records/Device.h"
#include "services/records/GameRound.h"
#include "services/records/Media.h"
#include "services/records/Promotion.h"
#include "services/records/RecordTimestamp.h"
#include "services/records/Statistic.h"

namespace backend_test {
namespace {

using rest::Method;
using tower::Access;
using tower::Account;
using tower::Device;
using tower::GameRound;
using tower::Media;
using tower::Promotion;
using tower::Statistic;

// A complete, valid statistic. The byte-order mark case puts the mark in front of it, so that the
// mark is the only reason left for a refusal.
const std::string FullStatistic =
    R"({"stat_id":0,"account_id":1,"type_id":0,"total_count":1,"total_success":0,"total_time":"0","info":"{}",)"
    R"("created_time":"2024-01-02 03:04:05Z"})";

class EndpointTest : public BackendFixture {
protected:
    // The base set-up has to come first: it creates the database and certificate options that
    // StartServer hands to the server.
    void SetUp() override {
        BackendFixture::SetUp();
        StartServer();
    }

    // Puts a promotion straight into the running server's store, since the tests only read
    // promotions over HTTP. Both the store call and the record it returns are checked. A failed
    // assertion leaves just this helper, not the calling test.
    void AddPromotion(const std::string& json) {
        engine::Json errors;
        auto row = backend::RowFromBody(backend::RecordKinds::Promotion(), json, errors);
        ASSERT_TRUE(row) << errors.dump();
        auto stored = server->Store().Create(backend::RecordKinds::Promotion(), *row);
        ASSERT_TRUE(stored && *stored);
    }
};

// Walks the endpoint table in the order the game's bootstrap uses it, each URL exactly as the
// game writes it: base URL ending in "/" joined with a path starting with "/".
TEST_F(EndpointTest, EveryEndpointAnswersAtTheGamesUrlShape) {
    // One timestamp serves every record of this walk, so the comparisons below also show that the
    // server keeps the time the client sent.
    const std::string now = tower::RecordTimestampNow();

    // Accounts: POST //accounts/, GET //accounts/{id}, PUT //accounts/{id}/
    Account account{0, "serial&1", 0, 0, 0, "tessaro", 0, 0, 0, now};
    // The id is sent as 0 and the server assigns a positive one. The "&" in the name must come
    // back unchanged from the JSON body.
    auto created = client->SendRecord<Account>(Method::Post, Url("/accounts/"), account);
    const Account madeAccount = Await(created);
    ASSERT_GT(madeAccount.account_id, 0);
    EXPECT_EQ(madeAccount.name, "serial&1");
    EXPECT_EQ(madeAccount.info, "tessaro");
    EXPECT_EQ(madeAccount.created_time, now);
    const std::string id = std::to_string(madeAccount.account_id);
    // Continuing from the server's copy keeps the assigned id, so the final comparison expects
    // just the name to differ from the stored account.
    account = madeAccount;
    account.name = "renamed";
    auto putAccount = client->SendRecord<Account>(Method::Put, Url("/accounts/" + id + "/"), account);
    EXPECT_EQ(Await(putAccount).name, "renamed");
    auto gotAccount = client->GetJson<Account>(Url("/accounts/" + id));
    // Comparing the serialised records checks all their JSON fields at once, so an update that
    // disturbed another field would show up here.
    EXPECT_EQ(engine::ToJson(Await(gotAccount)), engine::ToJson(account));

    // Devices: POST //tessarodevices/, GET ?UUID=, GET //tessarodevices/{id}, PUT .../{id}/
    const std::string serial = "HEAD SET/01&x=y";
    // The serial holds a space, "/", "&" and "=", so the search below works only if it is escaped:
    // a bare "&" would end the UUID value and start a parameter named x. The accounts are JSON
    // inside a text field; id 1 gives {"accounts":["1"]}.
    Device device{0, serial, "tessaro", R"({"accounts":[")" + id + R"("]})", "{}", now};
    auto postDevice = client->SendRecord<Device>(Method::Post, Url("/tessarodevices/"), device);
    device = Await(postDevice);
    ASSERT_GT(device.dev_id, 0);
    auto found = client->GetJson<tower::DeviceResponse>(Url("/tessarodevices/?UUID=" + rest::RestClient::Escape(serial)));
    ASSERT_EQ(Await(found).results.size(), 1u);
    EXPECT_EQ(found.Value()->results[0].dev_id, device.dev_id);
    EXPECT_EQ(found.Value()->results[0].accounts_info, device.accounts_info);
    // "HEAD" is only the beginning of the stored serial, so an empty result shows that the filter
    // compares whole values and not prefixes.
    auto notFound = client->GetJson<tower::DeviceResponse>(Url("/tessarodevices/?UUID=HEAD"));
    EXPECT_TRUE(Await(notFound).results.empty());
    const std::string devId = std::to_string(device.dev_id);
    device.manufactor = "other model";
    auto putDevice = client->SendRecord<Device>(Method::Put, Url("/tessarodevices/" + devId + "/"), device);
    Await(putDevice);
    auto gotDevice = client->GetJson<Device>(Url("/tessarodevices/" + devId));
    EXPECT_EQ(Await(gotDevice).manufactor, "other model");

    // Statistics: POST //statistics/, GET ?account_id=, PUT //statistics/{id}/, GET ?page=1
    Statistic statistic{0, madeAccount.account_id, 0, 0, 0, "0", "{}", now};
    auto postStatistic = client->SendRecord<Statistic>(Method::Post, Url("/statistics/"), statistic);
    statistic = Await(postStatistic);
    ASSERT_GT(statistic.stat_id, 0);
    // The client does the adding and sends the new totals; the server stores them as they are. 0 +
    // 120 gives the 120 expected from the list below.
    statistic.total_count += 120;
    statistic.total_success += 3;
    auto putStatistic = client->SendRecord<Statistic>(
        Method::Put, Url("/statistics/" + std::to_string(statistic.stat_id) + "/"), statistic);
    Await(putStatistic);
    auto mine = client->GetJson<tower::StatisticResponse>(Url("/statistics/?account_id=" + id));
    ASSERT_EQ(Await(mine).results.size(), 1u);
    EXPECT_EQ(engine::ToJson(mine.Value()->results[0]), engine::ToJson(statistic));
    // Without an account filter the page lists all statistics, and the database is new for this
    // test, so the single record is the one made above.
    auto top = client->GetJson<tower::StatisticResponse>(Url("/statistics/?page=1"));
    ASSERT_EQ(Await(top).results.size(), 1u);
    EXPECT_EQ(top.Value()->results[0].total_count, 120);

    // Access: POST //access/, GET //access/{account_id}, PUT //access/{account_id}/
    Access access{madeAccount.account_id, 1, "", "", now};
    // Access records are addressed by account id and have no id of their own, which is why the
    // URLs below reuse the account's id.
    auto postAccess = client->SendRecord<Access>(Method::Post, Url("/access/"), access);
    EXPECT_EQ(Await(postAccess).account_id, madeAccount.account_id);
    auto firstAccess = client->GetJson<Access>(Url("/access/" + id));
    access = Await(firstAccess);
    EXPECT_EQ(access.count, 1);
    // The count is read, raised and written back by the client: 1 becomes 2, and the second read
    // confirms that the update was stored.
    access.count += 1;
    auto putAccess = client->SendRecord<Access>(Method::Put, Url("/access/" + id + "/"), access);
    Await(putAccess);
    auto secondAccess = client->GetJson<Access>(Url("/access/" + id));
    EXPECT_EQ(Await(secondAccess).count, 2);

    // Media: POST //uploads/ (multipart), GET //media/{id}, GET //downloads/?media_id=
    const std::string picture("\x89PNG\r\n\x1a\n\0\x01\x02picture", 19);
    auto upload = client->PostForm(Url("/uploads/"), {{"type_id", "0", "", ""},
                                                       {"path", "0", "", ""},
                                                       {"upload", picture, "20240102030405006.png", "image/png"}});
    const rest::Response& uploaded = Await(upload);
    // PostForm hands back the raw response, so the status can be checked before the body is parsed
    // into a record.
    EXPECT_EQ(uploaded.status, 201);
    auto media = engine::FromJson<Media>(uploaded.body);
    ASSERT_TRUE(media);
    ASSERT_GT(media->media_id, 0);
    EXPECT_EQ(media->path, "0");
    const std::string mediaId = std::to_string(media->media_id);
    auto gotMedia = client->GetJson<Media>(Url("/media/" + mediaId));
    EXPECT_EQ(engine::ToJson(Await(gotMedia)), engine::ToJson(*media));
    auto download = client->Get(Url("/downloads/?media_id=" + mediaId));
    EXPECT_EQ(Await(download).body, picture);
    EXPECT_EQ(download.Value()->contentType, "image/png");

    // Game rounds: POST //gameround/, GET ?account_id=0 (the seeded levels first)
    GameRound round{0, 0, media->media_id, true, "0", R"({"items":[]})", now};
    auto postRound = client->SendRecord<GameRound>(Method::Post, Url("/gameround/"), round);
    const GameRound madeRound = Await(postRound);
    EXPECT_GT(madeRound.round_id, 0);
    auto rounds = client->GetJson<tower::GameRoundResponse>(Url("/gameround/?account_id=0"));
    // Account 0 owns the seeded levels as well as the round just posted, hence the one extra. The
    // new round is expected last, after the seeded ones.
    ASSERT_EQ(Await(rounds).results.size(), ShippedLevelCount() + 1);
    EXPECT_EQ(engine::ToJson(rounds.Value()->results.back()), engine::ToJson(madeRound));

    // Promotions: GET //promotions/?valid=true&&type_id={t}, GET //promotions/{id}/
    AddPromotion(R"({"title":"current","type_id":0,"valid":true,"message":"hello"})");
    // This one and the next each miss a single condition of the query, the first by valid and the
    // second by type_id, so ignoring either filter would return two results.
    AddPromotion(R"({"title":"expired","type_id":0,"valid":false})");
    AddPromotion(R"({"title":"other kind","type_id":1,"valid":true})");
    // The doubled "&" is how the game writes this query; it leaves an empty parameter in the
    // middle that the server has to tolerate.
    auto promotions = client->GetJson<tower::PromotionResponse>(Url("/promotions/?valid=true&&type_id=0"));
    ASSERT_EQ(Await(promotions).results.size(), 1u);
    const Promotion current = promotions.Value()->results[0];
    EXPECT_EQ(current.title, "current");
    EXPECT_EQ(current.message, "hello");
    auto one = client->GetJson<Promotion>(Url("/promotions/" + std::to_string(current.prom_id) + "/"));
    EXPECT_EQ(engine::ToJson(Await(one)), engine::ToJson(current));
}

TEST_F(EndpointTest, OtherShapesAndBadIdsGetAJsonError) {
    struct Case {
        const char* name;
        Method method;
        std::string path;
        long status;
        std::string key;  // expected key of the JSON error
    };
    // Unknown routes, wrong slashes, missing records and bad pages expect 404; ids and filters
    // that cannot be parsed expect 400. A bad filter is reported under its own parameter name,
    // other errors under "detail". Page 2 is past the end because no statistics are stored, and
    // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647.
    const Case cases[] = {
        {"trailing slash on a read", Method::Get, "/access/5/", 404, "detail"},
        {"no trailing slash on an update", Method::Put, "/access/5", 404, "detail"},
        {"promotion without its slash", Method::Get, "/promotions/5", 404, "detail"},
        {"unknown route", Method::Get, "/admin/", 404, "detail"},
        {"missing account", Method::Get, "/accounts/999", 404, "detail"},
        {"missing media", Method::Get, "/media/999", 404, "detail"},
        {"missing download", Method::Get, "/downloads/?media_id=999", 404, "detail"},
        {"update of a missing record", Method::Put, "/statistics/999/", 404, "detail"},
        {"negative id", Method::Get, "/accounts/-1", 400, "detail"},
        {"non-numeric id", Method::Get, "/tessarodevices/abc", 400, "detail"},
        {"id beyond int", Method::Get, "/accounts/99999999999", 400, "detail"},
        {"SQL in an id", Method::Get, "/accounts/1%20OR%201=1", 400, "detail"},
        {"non-numeric page", Method::Get, "/statistics/?page=abc", 404, "detail"},
        {"page zero", Method::Get, "/statistics/?page=0", 404, "detail"},
        {"page past the end", Method::Get, "/statistics/?page=2", 404, "detail"},
        {"non-numeric filter", Method::Get, "/statistics/?account_id=x", 400, "account_id"},
        {"bad boolean filter", Method::Get, "/promotions/?valid=maybe", 400, "valid"},
        {"path trick as media id", Method::Get, "/downloads/?media_id=../../etc/passwd", 400, "media_id"},
        {"download without id", Method::Get, "/downloads/", 400, "media_id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The body lacks required fields, yet the update of statistic 999 expects 404 and not 400:
        // a missing record takes precedence over an incomplete body.
        const Answer answer = Call(c.method, c.path, c.method == Method::Put ? R"({"total_count":1})" : "");
        EXPECT_EQ(answer.status, c.status);
        auto json = engine::ParseJson(answer.body);
        ASSERT_TRUE(json) << answer.body;
        EXPECT_TRUE(json->contains(c.key)) << answer.body;
    }
    // After all the refused requests the same server must still answer normally.
    EXPECT_EQ(Call(Method::Get, "/health").status, 200);
}

TEST_F(EndpointTest, BadBodiesAreRefusedAndNothingIsStored) {
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        long status;
        std::string key;
    };
    // 1100 * 1024 is 1126400 characters, more than the 1048576 bytes of 1 MiB, so the size alone
    // must cause the 413.
    const std::string huge = R"({"info":")" + std::string(1100 * 1024, 'x') + R"("})";
    // The two oversized numbers fail at different stages: 1e9999 overflows a double and is
    // reported under "detail" like broken JSON, while 99999999999 is readable but too large for
    // its field, so the error names account_id. An access record for account 0 counts as having no
    // account.
    const Case cases[] = {
        {"invalid JSON", "/statistics/", "{\"total_count\": 1", 400, "detail"},
        {"not an object", "/statistics/", "[1, 2]", 400, "non_field_errors"},
        {"text for a number", "/statistics/", R"({"total_count":"ten"})", 400, "total_count"},
        {"fraction for a number", "/statistics/", R"({"account_id":1.5})", 400, "account_id"},
        {"number beyond int", "/statistics/", R"({"account_id":99999999999})", 400, "account_id"},
        {"number beyond double", "/statistics/", R"({"account_id":1e9999})", 400, "detail"},
        {"object for a text", "/statistics/", R"({"info":{"a":1}})", 400, "info"},
        {"text for a boolean", "/gameround/", R"({"shared":"yes"})", 400, "shared"},
        {"access without an account", "/access/", R"({"account_id":0,"count":1})", 400, "account_id"},
        {"JSON over 1 MiB", "/statistics/", huge, 413, "detail"},
        {"byte-order mark", "/statistics/", "\xEF\xBB\xBF" + FullStatistic, 400, "detail"},
        {"nested deeper than records go", "/statistics/", R"({"info":"x","extra":[[[[[[[[1]]]]]]]]})", 400, "detail"},
        {"a field the game always sends missing", "/statistics/",
         R"({"account_id":1,"type_id":0,"total_count":1,"total_success":0,"total_time":"0","info":"{}"})", 400,
         "created_time"},
        {"an empty object", "/statistics/", "{}", 400, "account_id"},
        {"nulls for every field", "/gameround/",
         R"({"account_id":null,"media_id":null,"shared":null,"usage":null,"info":null,"created_time":null})", 400,
         "shared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = Call(Method::Post, c.path, c.body);
        EXPECT_EQ(answer.status, c.status);
        auto json = engine::ParseJson(answer.body);
        ASSERT_TRUE(json) << answer.body;
        // Only the presence of the key is checked, so an answer may name further fields: the empty
        // object lacks several, but account_id is the one looked for.
        EXPECT_TRUE(json->contains(c.key)) << answer.body;
    }
    // The refusals must leave no trace: the statistics list is compared as exact text, the rounds
    // are counted, and account 0 must have no access record.
    EXPECT_EQ(Call(Method::Get, "/statistics/").body, R"({"count":0,"next":null,"previous":null,"results":[]})");
    auto rounds = client->GetJson<tower::GameRoundResponse>(Url("/gameround/?account_id=0"));
    EXPECT_EQ(Await(rounds).results.size(), ShippedLevelCount()) << "only the seeded levels";
    EXPECT_EQ(Call(Method::Get, "/access/0").status, 404);
}

TEST_F(EndpointTest, AnUpdateMissingAFieldLeavesTheRecordAsItWas) {
    // No account 3 is created beforehand; the server accepts a statistic for an account id it does
    // not know.
    auto created = client->SendRecord<Statistic>(Method::Post, Url("/statistics/"),
                                                 Statistic{0, 3, 0, 50, 2, "9", "{}", "2024-01-02 03:04:05Z"});
    const Statistic stored = Await(created);
    const std::string path = "/statistics/" + std::to_string(stored.stat_id) + "/";
    // The body holds one valid field and leaves out the others. Had it been applied, total_count
    // would read 1 instead of 50 in the comparison at the end.
    const Answer answer = Call(Method::Put, path, R"({"total_count":1})");
    EXPECT_EQ(answer.status, 400);
    auto json = engine::ParseJson(answer.body);
    ASSERT_TRUE(json) << answer.body;
    EXPECT_TRUE(json->contains("account_id")) << answer.body;
    auto after = client->GetJson<tower::StatisticResponse>(Url("/statistics/?account_id=3"));
    ASSERT_EQ(Await(after).results.size(), 1u);
    EXPECT_EQ(engine::ToJson(after.Value()->results[0]), engine::ToJson(stored));
}

TEST_F(EndpointTest, ClientsThatDoNotTrustTheServerAreRefused) {
    test_support::TempFolder otherFolder;
    // A second, unrelated set of certificates supplies a CA that did not sign the server's
    // certificate and a pin that does not match it.
    const test_support::TestCertificates other = test_support::MakeCertificates(otherFolder.Path());
    struct Case {
        const char* name;
        rest::TlsOptions tls;
        bool accepted;
    };
    // The last case keeps the right CA and changes just the pin, so it shows that a matching CA is
    // not enough. The first case proves that the connection works at all, without which the
    // refusals would mean little.
    const Case cases[] = {
        {"trusted CA with the right pin", {certs.caFile.string(), certs.pin}, true},
        {"another CA", {other.caFile.string(), ""}, false},
        {"trusted CA, wrong pin", {certs.caFile.string(), other.pin}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rest::RestClient own(c.tls);
        auto promise = own.Get(Url("/health"));
        // Settle drives only the fixture's client, so this separate one needs its own waiting
        // loop, limited to 10 seconds.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !promise.IsSettled() && std::chrono::steady_clock::now() < end;) {
            own.Wait(0.01);
        }
        EXPECT_EQ(promise.IsResolved(), c.accepted);
        if (!c.accepted) {
            ASSERT_TRUE(promise.IsRejected());
            // Status 0 means that no HTTP answer was received: the connection was refused before
            // the server could send a status.
            EXPECT_EQ(promise.Error()->status, 0);
        }
    }
}

TEST_F(EndpointTest, AFailingReadWithFiveRetriesIsSentSixTimes) {
    // Replaces the server from SetUp with one that logs requests, since the test counts log lines.
    // Seeding is off because the test needs no levels.
    StartServer(20, false, true);
    engine::LogCapture log;
    int retries = 0;
    rest::RequestOptions options;
    options.retryCount = 5;
    // Adds 1 for a retry caused by a 404 and 0 for any other, so the total also confirms the
    // reason for the retries.
    options.onRetry = [&](int, long status, const std::string&) { retries += status == 404; };
    auto promise = client->GetJson<Account>(Url("/accounts/4242"), options);
    // The promise is rejected only once the retries are used up, so all of them have to fit into
    // Settle's 20 seconds.
    const rest::RequestError& error = AwaitFailure(promise);
    EXPECT_EQ(error.status, 404);
    EXPECT_EQ(retries, 5);
    StopServer();  // a request's log line follows its answer; stopping waits for all of them
    // One first attempt plus 5 retries makes 6 lines. The path is logged with both slashes, as Url
    // joins it.
    EXPECT_EQ(log.Count("GET //accounts/4242 404"), 6);
}

TEST_F(EndpointTest, SqlLookingTextIsStoredAsText) {
    // Pasted into a quoted SQL literal, the first quote would end the value and the rest would run
    // as a statement. Reading the same text back by id shows that it was handled as plain data and
    // that the table still exists.
    const std::string evil = "x'); DROP TABLE accounts; --";
    auto created = client->SendRecord<Account>(Method::Post, Url("/accounts/"), Account{0, evil});
    const Account account = Await(created);
    auto again = client->GetJson<Account>(Url("/accounts/" + std::to_string(account.account_id)));
    EXPECT_EQ(Await(again).name, evil);

    // A device has to exist before the next query: if the condition in the UUID took effect, it
    // would match every row and return this one.
    auto device = client->SendRecord<Device>(Method::Post, Url("/tessarodevices/"), Device{0, "real"});
    Await(device);
    auto injected = client->GetJson<tower::DeviceResponse>(
        Url("/tessarodevices/?UUID=" + rest::RestClient::Escape("' OR '1'='1")));
    EXPECT_TRUE(Await(injected).results.empty());
    // Finding the device by its real serial shows that the empty result above came from the filter
    // and not from an empty table.
    auto still = client->GetJson<tower::DeviceResponse>(Url("/tessarodevices/?UUID=real"));
    EXPECT_EQ(Await(still).results.size(), 1u);
}

}  // namespace
}  // namespace backend_test
