/*
 * Pins down what the client sends to the backend and which backend addresses it accepts, without
 * opening a connection. The request tests call the ServiceRequests builders and compare the
 * returned method, URL, options and body with literal values, so a change to the wire format shows
 * up here. The configuration tests pass defaults, environment and command line through
 * engine::Config into BackendConfig, then check the resulting fields and the address rule.
 */
#include <gtest/gtest.h>

#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/log/Log.h"
#include "services/BackendConfig.h"
#include "services/ServiceRequests.h"

namespace tower {
namespace {

// Has no trailing slash, while Base does. Expected URLs are built from Host, so they show exactly
// one slash after the port, and one table row passes Host itself to prove that the builder adds
// the slash when it is absent.
const std::string Host = "https://backend.test:8000";
const std::string Base = Host + "/";

// One built request beside its expected values. The operation text only labels failures, and
// retryLog says whether a retry callback must be set, not what it logs.
struct Row {
    const char* operation;
    rest::Request request;
    rest::Method method;
    std::string url;
    int retries;
    double delay;
    double timeout;
    bool debugLog;
    bool retryLog;
};

TEST(ServiceRequestsTest, EveryOperationHasItsMethodUrlAndOptions) {
    Access access;
    // The ids are set because the update URLs are built from them: account_id 7 gives /access/7/
    // and /accounts/7/, dev_id 3 gives /tessarodevices/3/, and stat_id 9 gives /statistics/9/.
    access.account_id = 7;
    Account account;
    account.account_id = 7;
    Device device;
    device.dev_id = 3;
    Statistic statistic;
    statistic.stat_id = 9;
    using M = rest::Method;
    // Slashes and separators are matched exactly: GetAccount ends in /accounts/7 but UpdateAccount
    // in /accounts/7/, and the promotions query keeps its double ampersand. The UUID row covers
    // percent-encoding by byte: the space becomes %20, the slash %2F, the two UTF-8 bytes C3 BC
    // become %C3%BC, & becomes %26 and = becomes %3D, so the value can't split the query. In these
    // rows debugLog is true for POST and PUT and false for GET, creates are not retried, and a
    // retry callback is expected for the updates and DownloadMedia.
    const std::vector<Row> rows = {
        {"CreateAccess", ServiceRequests::CreateAccess(Base, access), M::Post, Host + "/access/", 0, 0, 0, true, false},
        {"GetAccess", ServiceRequests::GetAccess(Base, 7), M::Get, Host + "/access/7", 0, 0, 0, false, false},
        {"UpdateAccess", ServiceRequests::UpdateAccess(Base, access), M::Put, Host + "/access/7/", 5, 1, 0, true, true},
        {"CreateAccount", ServiceRequests::CreateAccount(Base, account), M::Post, Host + "/accounts/", 0, 0, 0, true,
         false},
        {"UpdateAccount", ServiceRequests::UpdateAccount(Base, account), M::Put, Host + "/accounts/7/", 1, 1, 0, true,
         true},
        {"GetAccount", ServiceRequests::GetAccount(Base, 7), M::Get, Host + "/accounts/7", 5, 0, 0, false, false},
        {"CreateDevice", ServiceRequests::CreateDevice(Base, device), M::Post, Host + "/tessarodevices/", 0, 0, 0, true,
         false},
        {"GetDevice(UUID)", ServiceRequests::GetDevice(Base, std::string("PA 1/\xC3\xBC&x=y")), M::Get,
         Host + "/tessarodevices/?UUID=PA%201%2F%C3%BC%26x%3Dy", 0, 0, 0, false, false},
        {"GetDevice(id)", ServiceRequests::GetDevice(Base, 3), M::Get, Host + "/tessarodevices/3", 0, 0, 0, false,
         false},
        {"UpdateDevice", ServiceRequests::UpdateDevice(Base, device), M::Put, Host + "/tessarodevices/3/", 5, 1, 0,
         true, true},
        {"CreateGameRound", ServiceRequests::CreateGameRound(Base, {}), M::Post, Host + "/gameround/", 0, 0, 0, true,
         false},
        {"GetGameRound", ServiceRequests::GetGameRound(Base, 0), M::Get, Host + "/gameround/?account_id=0", 5, 0, 0,
         false, false},
        {"CreateMedia", ServiceRequests::CreateMedia(Base, {}), M::Post, Host + "/uploads/", 0, 0, 120, true, false},
        {"GetMedia", ServiceRequests::GetMedia(Base, 4), M::Get, Host + "/media/4", 5, 0, 0, false, false},
        {"DownloadMedia", ServiceRequests::DownloadMedia(Base, 4), M::Get, Host + "/downloads/?media_id=4", 5, 120, 120,
         false, true},
        {"GetPromotions", ServiceRequests::GetPromotions(Base, 0), M::Get,
         Host + "/promotions/?valid=true&&type_id=0", 5, 0, 0, false, false},
        {"GetPromotion", ServiceRequests::GetPromotion(Base, 2), M::Get, Host + "/promotions/2/", 0, 0, 0, false,
         false},
        {"CreateStatistic", ServiceRequests::CreateStatistic(Base, statistic), M::Post, Host + "/statistics/", 0, 0, 0,
         true, false},
        {"GetStatistic", ServiceRequests::GetStatistic(Base, 7), M::Get, Host + "/statistics/?account_id=7", 5, 0, 0,
         false, false},
        {"GetTopStatistics", ServiceRequests::GetTopStatistics(Base), M::Get, Host + "/statistics/?page=1", 5, 0, 0,
         false, false},
        {"CreateStatistic, base without a trailing slash", ServiceRequests::CreateStatistic(Host, statistic), M::Post,
         Host + "/statistics/", 0, 0, 0, true, false},
        {"UpdateStatistic", ServiceRequests::UpdateStatistic(Base, statistic), M::Put, Host + "/statistics/9/", 1, 1, 0,
         true, true},
    };
    for (const Row& row : rows) {
        // Adds the operation to each failure message; as the checks below are EXPECTs, one bad row
        // doesn't hide the rows after it.
        SCOPED_TRACE(row.operation);
        EXPECT_EQ(row.request.method, row.method);
        EXPECT_EQ(row.request.url, row.url);
        EXPECT_EQ(row.request.options.retryCount, row.retries);
        EXPECT_DOUBLE_EQ(row.request.options.retryDelaySeconds, row.delay);
        EXPECT_DOUBLE_EQ(row.request.options.timeoutSeconds, row.timeout);
        EXPECT_EQ(row.request.options.debugLog, row.debugLog);
        // A callback can't be compared with another, so only its presence is checked; its text has
        // a test of its own below.
        EXPECT_EQ(static_cast<bool>(row.request.options.onRetry), row.retryLog);
        if (row.method == M::Get) {
            EXPECT_TRUE(row.request.body.empty());
        }
    }
}

TEST(ServiceRequestsTest, RecordBodiesAreCompactJsonInFieldOrder) {
    // Filled by position, so reordering the members of Device changes what these values mean as
    // well as the order of the JSON keys.
    const Device device{0, "SER1", "Pico 4", "{}", "", "2021-03-04 09:05:03Z"};
    const rest::Request request = ServiceRequests::CreateDevice(Base, device);
    EXPECT_EQ(request.contentType, "application/json");
    // The two raw literals join into one string. The match is on exact text, so added spaces, a
    // moved key or a dropped empty field such as extra would fail.
    EXPECT_EQ(request.body,
              R"({"dev_id":0,"UUID":"SER1","manufactor":"Pico 4","accounts_info":"{}","extra":"",)"
              R"("created_time":"2021-03-04 09:05:03Z"})");
}

TEST(ServiceRequestsTest, UploadIsAMultipartFormOfTypePathAndFile) {
    MediaRequest media;
    media.type_id = 3;
    media.name = "20210304090503123.png";
    media.path = "0";
    // Holds a zero byte and bytes above 0x7F, to show that the file passes through as binary and
    // isn't cut at the zero or re-encoded.
    media.data = {0x89, 'P', 'N', 'G', 0x00, 0xFF};
    const rest::Request request = ServiceRequests::CreateMedia(Base, media);
    // Must stop the test on failure, because the lines below index three parts.
    ASSERT_EQ(request.form.size(), 3u);
    EXPECT_EQ(request.form[0].name, "type_id");
    EXPECT_EQ(request.form[0].value, "3");
    EXPECT_TRUE(request.form[0].fileName.empty());
    EXPECT_EQ(request.form[1].name, "path");
    EXPECT_EQ(request.form[1].value, "0");
    EXPECT_EQ(request.form[2].name, "upload");
    EXPECT_EQ(request.form[2].fileName, media.name);
    EXPECT_EQ(request.form[2].contentType, "image/png");
    // The length 6 is needed: built from the bare literal, the string would end at the zero byte
    // after four bytes.
    EXPECT_EQ(request.form[2].value, std::string("\x89PNG\0\xFF", 6));
}

TEST(ServiceRequestsTest, RetryLogNamesRetryStatusAndError) {
    engine::LogCapture log;
    // RetryLog() returns the callback, which is called here as a retry would call it: attempt 3,
    // status 503 and the error text, giving one entry of two lines.
    ServiceRequests::RetryLog()(3, 503, "Service Unavailable");
    EXPECT_EQ(log.Count("Retry #3 Status 503\nError: Service Unavailable"), 1);
}

TEST(ServiceRequestsTest, BackendConfigTakesShippedDefaultsAndLayers) {
    engine::Config config;
    BackendConfig::AddDefaults(config);
    const BackendConfig shipped = BackendConfig::FromConfig(config);
    EXPECT_EQ(shipped.address, "https://127.0.0.1:8000/");
    EXPECT_TRUE(shipped.PUB_KEY.empty());
    EXPECT_TRUE(shipped.caFile.empty());

    engine::CommandLine cli("blocktower", "test");
    BackendConfig::AddOptions(cli);
    // Seven arguments count: the program name and three options with a value each. The closing
    // nullptr is not counted.
    const char* argv[] = {"blocktower", "--backend", "https://levels.example:8000/", "--ca", "/etc/ca.pem",
                          "--pub-key", "sha256//abc=", nullptr};
    // Names a different address from the flag, so the check on flagged.address proves that the
    // command line wins over the environment.
    const char* envp[] = {"BLOCKTOWER_BACKEND=https://ignored.example:8000/", nullptr};
    // Parses into the config that already holds the defaults, so options not given, such as the
    // insecure switch, keep their default value.
    ASSERT_FALSE(cli.Parse(7, argv, envp, config));
    const BackendConfig flagged = BackendConfig::FromConfig(config);
    EXPECT_EQ(flagged.address, "https://levels.example:8000/");
    EXPECT_EQ(flagged.caFile, "/etc/ca.pem");
    EXPECT_EQ(flagged.PUB_KEY, "sha256//abc=");
    EXPECT_FALSE(flagged.allowInsecureHttp);
}

TEST(ServiceRequestsTest, APlainHttpBackendIsRefusedUnlessAllowedForDevelopment) {
    struct Case {
        const char* name;
        std::string address;
        bool allowInsecure;
        bool accepted;
    };
    const Case cases[] = {
        {"https", "https://levels.example/", false, true},
        {"https in capitals", "HTTPS://levels.example/", false, true},
        {"plain http", "http://levels.example:8000/", false, false},
        {"plain http, in capitals", "HTTP://127.0.0.1:8000/", false, false},
        {"plain http allowed for development", "http://127.0.0.1:8000/", true, true},
        {"no scheme", "127.0.0.1:8000/", false, false},
        {"another scheme, even when http is allowed", "ftp://levels.example/", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case keeps one case's warning out of the next one's count.
        engine::LogCapture log;
        BackendConfig config;
        config.address = c.address;
        config.allowInsecureHttp = c.allowInsecure;
        const engine::Status checked = config.CheckAddress();
        EXPECT_EQ(checked.ok(), c.accepted) << checked.error();
        if (!c.accepted) {
            // A refusal has to tell the user which scheme is wanted.
            EXPECT_NE(checked.error().find("https://"), std::string::npos) << checked.error();
        }
        // The condition covers the whole &&, so one warning is due only when the switch is on and
        // the address accepted. The ftp case has the switch on but is refused, so it expects 0.
        EXPECT_EQ(log.Count("INSECURE"), c.allowInsecure && c.accepted ? 1 : 0);
    }

    engine::Config layered;
    BackendConfig::AddDefaults(layered);
    engine::CommandLine cli("blocktower", "test");
    BackendConfig::AddOptions(cli);
    const char* argv[] = {"blocktower", "--backend", "http://127.0.0.1:8000/", "--allow-insecure-http", nullptr};
    // The switch takes no value, so four arguments are enough; the environment is left out.
    ASSERT_FALSE(cli.Parse(4, argv, nullptr, layered));
    const BackendConfig flagged = BackendConfig::FromConfig(layered);
    EXPECT_TRUE(flagged.allowInsecureHttp);
    EXPECT_TRUE(flagged.CheckAddress());
}

}  // namespace
}  // namespace tower
