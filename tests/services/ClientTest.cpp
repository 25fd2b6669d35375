/*
 * Drives the service clients against a local recording server and checks both sides of each
 * exchange: the requests that arrive, and the callbacks and log lines that the answers cause.
 * Calls return before their answer is there, so a test starts one and then steps the world until
 * the recorder, the log or a captured variable shows the result. A canned answer and a log capture
 * must be in place before the call they concern. Where the exact number of requests or calls
 * matters, tests often step a few frames more, so that a surplus one has time to show.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "ServiceFixture.h"
#include "platform/engine/log/Log.h"
#include "services/DataSourceFactory.h"

namespace services_test {
namespace {

using tower::DataSourceFactory;
using tower::IDataSourceService;

class ClientTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The recorder must run before the world is made, because its base URL goes into the new
        // world.
        StartRecorder();
        NewWorld(recorder->BaseUrl());
    }
    // Looked up afresh on each use, so a test that installs another configuration goes through the
    // source that belongs to it.
    IDataSourceService& Source() { return *DataSourceFactory::GetDataSource(*world); }
    // True as soon as at least this many requests arrived. It does not rule out more, so callers
    // check the exact number afterwards.
    bool WaitForRequests(size_t count) {
        return StepUntil([&] { return recorder->Count() >= count; });
    }
};

// One table row per operation. The callbacks are null because only the outgoing request is
// examined.
TEST_F(ClientTest, EveryOperationSendsItsExactTarget) {
    struct Case {
        const char* label;
        std::function<void(IDataSourceService&)> call;
        std::string method;
        std::string target;
    };
    // The updates put the record's own id in the path, so each record gets one: 12 gives
    // /access/12/, 5 gives /tessarodevices/5/ and 8 gives /statistics/8/.
    tower::Access access;
    access.account_id = 12;
    tower::Account account;
    account.account_id = 12;
    tower::Device device;
    device.dev_id = 5;
    tower::Statistic statistic;
    statistic.stat_id = 8;
    tower::MediaRequest upload;
    upload.name = "a.png";
    upload.data = {1, 2, 3};
    // Targets are compared as literal text, trailing slashes and the doubled ampersand included.
    // The UUID "A B/1" must arrive as A%20B%2F1, the space as %20 and the slash as %2F, so that it
    // stays one query value. The explicit std::string picks the UUID lookup over the one by id.
    const std::vector<Case> cases = {
        {"CreateAccess", [&](auto& s) { s.GetAccessService()->CreateAccess(access, nullptr); }, "POST", "/access/"},
        {"GetAccess", [](auto& s) { s.GetAccessService()->GetAccess(12, nullptr); }, "GET", "/access/12"},
        {"UpdateAccess", [&](auto& s) { s.GetAccessService()->UpdateAccess(access); }, "PUT", "/access/12/"},
        {"CreateAccount", [&](auto& s) { s.GetAccountService()->CreateAccount(account, nullptr); }, "POST",
         "/accounts/"},
        {"UpdateAccount", [&](auto& s) { s.GetAccountService()->UpdateAccount(account); }, "PUT", "/accounts/12/"},
        {"GetAccount", [](auto& s) { s.GetAccountService()->GetAccount(12, nullptr); }, "GET", "/accounts/12"},
        {"CreateDevice", [&](auto& s) { s.GetDeviceService()->CreateDevice(device, nullptr); }, "POST",
         "/tessarodevices/"},
        {"GetDevice(UUID)", [](auto& s) { s.GetDeviceService()->GetDevice(std::string("A B/1"), nullptr); }, "GET",
         "/tessarodevices/?UUID=A%20B%2F1"},
        {"GetDevice(id)", [](auto& s) { s.GetDeviceService()->GetDevice(5, nullptr); }, "GET", "/tessarodevices/5"},
        {"UpdateDevice", [&](auto& s) { s.GetDeviceService()->UpdateDevice(device); }, "PUT", "/tessarodevices/5/"},
        {"CreateGameRound", [](auto& s) { s.GetGameRoundService()->CreateGameRound({}, nullptr); }, "POST",
         "/gameround/"},
        {"GetGameRound", [](auto& s) { s.GetGameRoundService()->GetGameRound(0, nullptr); }, "GET",
         "/gameround/?account_id=0"},
        {"CreateMedia", [&](auto& s) { s.GetMediaService()->CreateMedia(upload, nullptr); }, "POST", "/uploads/"},
        {"GetMedia", [](auto& s) { s.GetMediaService()->GetMedia(4, nullptr); }, "GET", "/media/4"},
        {"DownloadMedia", [](auto& s) { s.GetMediaService()->DownloadMedia(4, {}, nullptr); }, "GET",
         "/downloads/?media_id=4"},
        {"GetPromotions", [](auto& s) { s.GetPromotionService()->GetPromotions(0, nullptr); }, "GET",
         "/promotions/?valid=true&&type_id=0"},
        {"GetPromotion", [](auto& s) { s.GetPromotionService()->GetPromotion(2, nullptr); }, "GET", "/promotions/2/"},
        {"CreateStatistic", [&](auto& s) { s.GetStatisticService()->CreateStatistic(statistic, nullptr); }, "POST",
         "/statistics/"},
        {"GetStatistic", [](auto& s) { s.GetStatisticService()->GetStatistic(12, nullptr); }, "GET",
         "/statistics/?account_id=12"},
        {"GetTopStatistics", [](auto& s) { s.GetStatisticService()->GetTopStatistics(nullptr); }, "GET",
         "/statistics/?page=1"},
        {"UpdateStatistic", [&](auto& s) { s.GetStatisticService()->UpdateStatistic(statistic); }, "PUT",
         "/statistics/8/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the previous row's request, so that the count of one below belongs to this row.
        recorder->Clear();
        c.call(Source());
        ASSERT_TRUE(WaitForRequests(1));
        // A few extra frames in which a duplicate request would arrive.
        StepFrames(3);
        const auto requests = recorder->Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, c.method);
        EXPECT_EQ(requests[0].target, c.target);
        // GET requests and the media upload are exempt from the JSON check. The label is a char
        // pointer, so it is compared through std::string to compare text and not addresses.
        if (c.method != "GET" && c.label != std::string("CreateMedia")) {
            EXPECT_EQ(requests[0].contentType, "application/json");
        }
    }
}

// Silence cannot be waited for, so an ordinary GetAccount follows the four empty updates as a
// marker. When it arrives and is still the only request, none of the updates was sent.
TEST_F(ClientTest, UpdatesOfNoRecordSendNothing) {
    Source().GetAccessService()->UpdateAccess(std::nullopt);
    Source().GetAccountService()->UpdateAccount(std::nullopt);
    Source().GetDeviceService()->UpdateDevice(std::nullopt);
    Source().GetStatisticService()->UpdateStatistic(std::nullopt);
    Source().GetAccountService()->GetAccount(1, nullptr);
    ASSERT_TRUE(WaitForRequests(1));
    StepFrames(5);
    const auto requests = recorder->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/accounts/1");
}

TEST_F(ClientTest, FiveRetriesSendSixRequestsBackToBackThenOneFailureLog) {
    // Fails every attempt, so the client uses up its retries: one first try and five repeats make
    // six requests.
    recorder->Answer([](const RecordedRequest&) { return CannedAnswer{500, R"({"detail":"down"})"}; });
    engine::LogCapture log;
    int called = 0;
    Source().GetAccountService()->GetAccount(3, [&](const tower::Account&) { ++called; });
    // The failure line marks the end of the whole series, which makes it the thing to wait for.
    ASSERT_TRUE(StepUntil([&] { return log.Count("GetAccount(): ") > 0; }));
    StepFrames(10);
    const auto requests = recorder->Requests();
    EXPECT_EQ(requests.size(), 6u);
    EXPECT_LT(requests.back().at - requests.front().at, std::chrono::seconds(3));  // a 1 s delay would take 5
    EXPECT_EQ(log.Count("GetAccount(): "), 1);
    // This call retries silently, unlike UpdateAccess in the next test, which logs each retry.
    EXPECT_EQ(log.Count("Retry #"), 0);
    EXPECT_EQ(called, 0);
}

TEST_F(ClientTest, RetriedUpdateWaitsItsDelayAndLogsEachRetry) {
    recorder->Answer([](const RecordedRequest&) { return CannedAnswer{503, "busy"}; });
    engine::LogCapture log;
    tower::Access access;
    access.account_id = 4;
    access.count = 2;
    Source().GetAccessService()->UpdateAccess(access);
    // Five waits of about a second lie between the six attempts, so this wait gets a larger limit
    // of its own.
    ASSERT_TRUE(StepUntil([&] { return log.Count("UpdateAccess(): ") > 0; }, 20.0));
    StepFrames(5);
    const auto requests = recorder->Requests();
    ASSERT_EQ(requests.size(), 6u);
    // Starts at 1 because request 0 is the first attempt; index i is then also the retry number,
    // so requests[1] goes with "Retry #1".
    for (size_t i = 1; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        // The 50 ms below a full second allow for timing jitter between sending and recording.
        EXPECT_GE(requests[i].at - requests[i - 1].at, std::chrono::milliseconds(950));
        EXPECT_EQ(log.Count("Retry #" + std::to_string(i) + " Status 503\nError: "), 1);
        // A retry must repeat the update unchanged, body included.
        EXPECT_EQ(requests[i].body, requests[0].body);
    }
    // The sixth attempt is retry 5, and after it the client gives up.
    EXPECT_EQ(log.Count("Retry #6"), 0);
    EXPECT_EQ(log.Count("UpdateAccess(): "), 1);
}

// The records are taken from "results" wherever it stands in the envelope; links, counts, nulls
// and unknown keys around or inside the records must not disturb the parsing.
TEST_F(ClientTest, ListEnvelopesParseWhateverElseTheyCarry) {
    struct Case {
        const char* label;
        std::string body;
        size_t records;
    };
    const std::vector<Case> cases = {
        {"page links and counts", R"({"count":1,"next":"https://x/?page=2","previous":null,"results":[)"
                                  R"({"stat_id":6,"account_id":2,"total_count":300,"rank":1,"extra":{"a":1}}]})", 1},
        {"empty results", R"({"count":0,"next":null,"previous":null,"results":[]})", 0},
        {"results first, unknown keys after", R"({"results":[{"stat_id":6},{"stat_id":7}],"sum":{"x":[1]}})", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The handler holds its own copy of the body, so it does not depend on the table row.
        recorder->Answer([body = c.body](const RecordedRequest&) { return CannedAnswer{200, body}; });
        // An optional tells a callback with an empty list from no callback at all, which the
        // "empty results" row needs.
        std::optional<std::vector<tower::Statistic>> answer;
        Source().GetStatisticService()->GetStatistic(2, [&](const std::vector<tower::Statistic>& records) {
            answer = records;
        });
        ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
        ASSERT_EQ(answer->size(), c.records);
        // front() is only valid on a list that has records.
        if (c.records > 0) {
            EXPECT_EQ(answer->front().stat_id, 6);
        }
        // Only this row carries these fields. It has no "info", so that member must stay empty.
        if (c.label == std::string("page links and counts")) {
            EXPECT_EQ(answer->front().account_id, 2);
            EXPECT_EQ(answer->front().total_count, 300);
            EXPECT_TRUE(answer->front().info.empty());
        }
    }
}

// A 200 status is not enough: a body that is not the expected JSON ends in the failure log without
// a callback. The single recorded request shows that it was not retried by then.
TEST_F(ClientTest, AnswerThatDoesNotParseIsAFailure) {
    recorder->Answer([](const RecordedRequest&) { return CannedAnswer{200, "<html>oops</html>", "text/html"}; });
    engine::LogCapture log;
    bool called = false;
    Source().GetDeviceService()->GetDevice(std::string("S1"), [&](const std::vector<tower::Device>&) { called = true; });
    ASSERT_TRUE(StepUntil([&] { return log.Count("GetDevice(): ") > 0; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(recorder->Count(), 1u);
}

// The callback must run exactly once either way. A failed request reports an empty optional; a
// callback that throws on a good record is logged with the exception's text and must not be called
// again with an empty one.
TEST_F(ClientTest, GetAccessReportsNoRecordOnceOnFailureAndOnAThrowingCallback) {
    struct Case {
        const char* label;
        CannedAnswer answer;
        bool throws;
        bool expectRecord;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"missing record", {404, R"({"detail":"Not found."})"}, false, false, "GetAccess(): "},
        {"callback throws", {200, R"({"account_id":9,"count":4})"}, true, true, "GetAccess(): handler broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder->Answer([answer = c.answer](const RecordedRequest&) { return answer; });
        engine::LogCapture log;
        std::vector<std::optional<tower::Access>> calls;
        Source().GetAccessService()->GetAccess(9, [&, throws = c.throws](const std::optional<tower::Access>& access) {
            // Stored before the throw, so the throwing call is counted as well.
            calls.push_back(access);
            if (throws) throw std::runtime_error("handler broke");
        });
        ASSERT_TRUE(StepUntil([&] { return log.Count(c.logged) > 0; }));
        // Gives a second, unwanted call the time to happen before the count is checked.
        StepFrames(5);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].has_value(), c.expectRecord);
        if (c.expectRecord) {
            EXPECT_EQ(calls[0]->count, 4);
        }
        EXPECT_EQ(log.Count("GetAccess(): "), 1);
    }
}

TEST_F(ClientTest, PromotionsAreLoggedAsCompactJsonAndHandedOn) {
    // Serves as both the answer and the expected log text. It is written without spaces between
    // tokens, so the log must keep the whole envelope, its key order and its compact form.
    const std::string page = R"({"count":1,"next":null,"previous":null,"results":[{"prom_id":2,"title":"Hi",)"
                             R"("type_id":0,"valid":true,"start_time":"","end_time":"","info":"","message":"M"}]})";
    recorder->Answer([&](const RecordedRequest&) { return CannedAnswer{200, page}; });
    engine::LogCapture log;
    std::vector<tower::Promotion> promotions;
    Source().GetPromotionService()->GetPromotions(0, [&](const std::vector<tower::Promotion>& p) { promotions = p; });
    // The list doubles as the arrival flag, which works because the page holds one promotion.
    ASSERT_TRUE(StepUntil([&] { return !promotions.empty(); }));
    EXPECT_EQ(promotions[0].title, "Hi");
    EXPECT_EQ(promotions[0].message, "M");
    EXPECT_TRUE(log.Contains("GetPromotion" + page));
}

TEST_F(ClientTest, DownloadHandsOnRawBytesAndTheCallersContext) {
    // The length is given because the data contains a zero byte: without it the string would end
    // after the first 8 bytes instead of holding all 11.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    recorder->Answer([&](const RecordedRequest&) { return CannedAnswer{200, bytes, "application/octet-stream"}; });
    engine::LogCapture log;
    // Filled with recognisable values to show that the context comes back with the answer, so a
    // caller can tell which download it belongs to.
    tower::MediaContext context;
    context.index = 3;
    context.fileName = "17.png";
    context.gameRound.round_id = 17;
    std::optional<std::pair<std::string, tower::MediaContext>> got;
    Source().GetMediaService()->DownloadMedia(
        9, context, [&](const rest::Response* response, const tower::MediaContext& back) {
            // Inside the lambda a failed ASSERT leaves only the lambda. The optional then stays
            // empty, and the wait below fails the test itself.
            ASSERT_NE(response, nullptr);
            // Body and context are copied out, because they are read after the callback has
            // returned.
            got.emplace(response->body, back);
        });
    ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->first, bytes);
    EXPECT_EQ(got->second.index, 3);
    EXPECT_EQ(got->second.fileName, "17.png");
    EXPECT_EQ(got->second.gameRound.round_id, 17);
    EXPECT_TRUE(log.Contains("DownloadMedia(): status 200"));
}

TEST_F(ClientTest, CertificatesFailingValidationOrThePinAreRefused) {
    struct Case {
        const char* label;
        std::string caFile;
        std::string pin;
    };
    // The first row supplies no authority for the recorder's certificate. The second supplies the
    // matching CA file, so there only the pin can cause the refusal.
    const std::vector<Case> cases = {
        {"untrusted chain, no pin", "", ""},
        {"trusted chain, other key", certs.caFile.string(), "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder->Clear();
        tower::BackendConfig config{recorder->BaseUrl(), c.caFile, c.pin};
        // Replaces the configuration from SetUp; the Source() call below then connects with this
        // row's CA file and pin.
        DataSourceFactory::Install(*world, config);
        engine::LogCapture log;
        bool called = false;
        Source().GetDeviceService()->GetDevice(std::string("S"), [&](const std::vector<tower::Device>&) { called = true; });
        ASSERT_TRUE(StepUntil([&] { return log.Count("GetDevice(): ") > 0; }));
        EXPECT_FALSE(called);
        // No request at all may be recorded: the refusal has to come before anything is sent to
        // the server.
        EXPECT_EQ(recorder->Count(), 0u);
    }
}

// The source is one shared object per world, while each request for a service yields a new client.
// Asking for the database type gives null.
TEST_F(ClientTest, DataSourceIsTheNetworkOneAndClientsAreNew) {
    EXPECT_EQ(DataSourceFactory::GetDataSource(*world, DataSourceFactory::DataSourceType::Database), nullptr);
    IDataSourceService* network = DataSourceFactory::GetDataSource(*world);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network, DataSourceFactory::GetDataSource(*world, DataSourceFactory::DEFAULT_TYPE));
    // Both clients are held at the same time, so the differing addresses prove two objects; a
    // released one could have its address reused.
    const auto first = network->GetStatisticService();
    const auto second = network->GetStatisticService();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(DataSourceFactory::Of(*world).Config().address, recorder->BaseUrl());
}

TEST_F(ClientTest, RequestsOutliveTheirClient) {
    std::optional<tower::Account> answer;
    recorder->Answer([](const RecordedRequest&) { return CannedAnswer{200, R"({"account_id":5,"name":"n"})"}; });
    // The test keeps no handle on the client it gets here, so the answer has to reach the callback
    // without the caller holding one.
    Source().GetAccountService()->GetAccount(5, [&](const tower::Account& a) { answer = a; });
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->name, "n");
}

}  // namespace
}  // namespace services_test
