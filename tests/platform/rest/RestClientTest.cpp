/*
 * Runs the REST client against a real HTTPS server on loopback and checks what is sent, how
 * answers are parsed, and how failures are retried or refused. The fixture shares one server and
 * two sets of certificates across the suite, while the tests make their own clients. Promises
 * settle only while the client is polled: most tests do this through Settle, and the frame loop
 * test leaves it to RestSystem and the world's steps. The server counts hits per path for the
 * whole run, so a test has to compare counts from before and after its request.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "TestCertificates.h"
#include "platform/engine/core/World.h"
#include "platform/engine/json/Json.h"
#include "platform/engine/log/Log.h"
#include "platform/rest/RestClient.h"
#include "platform/rest/RestSystem.h"

using namespace std::chrono_literals;
using engine::Json;
using test_support::TempFolder;
using test_support::TestCertificates;

namespace {

// Turns bytes into text that fits in a JSON string, which cannot carry arbitrary binary data. Byte
// 0x89 becomes "89" and a NUL becomes "00", so lost bytes show up in a comparison.
std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: a negative char shifted right by 4 would index before the start
    // of the table.
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A small HTTPS server on a loopback port: echoes requests and fails on purpose.
class TestServer {
public:
    TestServer(const TestCertificates& certs, std::string host)
        : host(std::move(host)), server(certs.certFile.c_str(), certs.keyFile.c_str()) {
        // The handlers capture this and run on the server's threads, so what they change in the
        // object has to be locked, as Count does.
        const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            // target is the path with its query as it was received, so a test can compare the
            // escaping character by character. credentials tells whether an Authorization or
            // Cookie header came along.
            Json answer{{"method", req.method},
                        {"contentType", req.get_header_value("Content-Type")},
                        {"body", req.body},
                        {"target", req.target},
                        {"credentials", req.has_header("Authorization") || req.has_header("Cookie")}};
            res.set_content(answer.dump(), "application/json");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        server.Put("/echo", echo);
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            Json parts = Json::array();
            // The files are kept in a map by field name, so they come out in name order and not in
            // the order sent.
            for (const auto& [name, part] : req.files) {
                parts.push_back({{"name", name}, {"filename", part.filename}, {"contentType", part.content_type},
                                 {"content", Hex(part.content)}});
            }
            res.set_content(Json{{"parts", parts}}.dump(), "application/json");
        });
        server.Get("/fail", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.status = 503;
            res.set_content("busy", "text/plain");
        });
        // Answers with status 200 and a broken body, so the HTTP exchange succeeds and only the
        // parsing fails.
        server.Get("/garbage", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.set_content("{not json", "application/json");
        });
        // The extra field has no counterpart in Named, and parsing has to pass over it.
        server.Get("/record", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.set_content(R"({"id": 4, "name": "tower", "unknown": [1, 2]})", "application/json");
        });
        // Takes longer than the timeout the client is given in the test that uses it. It does not
        // count its hits.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(1500ms);
            res.set_content("{}", "application/json");
        });
        // Binding before the thread starts means the port is known once the constructor returns,
        // and letting the system choose it avoids clashes. The member is used because the
        // parameter of the same name has been moved from.
        port = server.bind_to_any_port(this->host);
        // listen_after_bind blocks until the server is stopped, so it needs its own thread. The
        // loop after it holds the constructor back until the server is running, so a test cannot
        // send too early.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~TestServer() {
        // stop() makes the listening call return, which lets join finish. Joining here also keeps
        // the members alive until the thread is done with them; a std::thread destroyed while
        // still joinable would end the program.
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const { return "https://" + host + ":" + std::to_string(port) + path; }
    // Locks because server threads may be counting at the same time. A path not requested so far
    // is inserted with 0.
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex);
        return hits[path];
    }

private:
    void Count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }

    std::string host;
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, int> hits;
};

struct Named {
    int id = 0;
    std::string name;
};
// The names listed here are the JSON keys, as in {"id":7,"name":"wand"}.
ENGINE_JSON_RECORD(Named, id, name)

template <class T>
void Settle(rest::RestClient& client, const rest::Promise<T>& promise, std::chrono::seconds limit = 10s) {
    // The steady clock does not jump when the system time is changed, so the limit holds. Each
    // Wait polls the client for a short slice, and that is what lets the promise settle.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!promise.IsSettled() && std::chrono::steady_clock::now() < end) client.Wait(0.01);
    // A failed assertion leaves only this helper, not the test that called it, so callers still
    // check the promise's state before they read its value or error.
    ASSERT_TRUE(promise.IsSettled()) << "request did not finish";
}

class RestClientTest : public ::testing::Test {
protected:
    // Order matters: the certificates are written into the folder, and the server loads its own
    // from there. The second set is never used by a server; it supplies a CA and a pin that do not
    // match.
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>();
        certs = test_support::MakeCertificates(folder->Path() / "trusted");
        otherCerts = test_support::MakeCertificates(folder->Path() / "other");
        server = std::make_unique<TestServer>(certs, "127.0.0.1");
    }
    static void TearDownTestSuite() {
        // The server goes first, while the folder with its certificate files still exists.
        server.reset();
        folder.reset();
    }
    // Reads certs, so it is usable only once SetUpTestSuite has filled them.
    static rest::TlsOptions Trusting() { return {certs.caFile.string(), ""}; }

    static std::unique_ptr<TempFolder> folder;
    static TestCertificates certs;
    static TestCertificates otherCerts;
    static std::unique_ptr<TestServer> server;
};

// Static members that are not inline need one definition outside the class.
std::unique_ptr<TempFolder> RestClientTest::folder;
TestCertificates RestClientTest::certs;
TestCertificates RestClientTest::otherCerts;
std::unique_ptr<TestServer> RestClientTest::server;

TEST_F(RestClientTest, MethodsBodiesAndQueriesReachTheServerAsSent) {
    struct Case {
        const char* name;
        rest::Method method;
        std::string path;
        std::string body;
    };
    // The first query has a doubled & and the second an escaped value; both must come back in
    // target unchanged, so nothing on the way may tidy up the URL.
    const Case cases[] = {
        {"get with a query", rest::Method::Get, "/echo?valid=true&&type_id=0", ""},
        {"get with an escaped value", rest::Method::Get, "/echo?UUID=" + rest::RestClient::Escape("a b&c=d/é"), ""},
        {"post of a record", rest::Method::Post, "/echo", R"({"id":3,"name":"x"})"},
        {"put of a record", rest::Method::Put, "/echo", R"({"id":4,"name":"y"})"},
    };
    rest::RestClient client(Trusting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rest::Request request;
        request.method = c.method;
        request.url = server->Url(c.path);
        request.body = c.body;
        auto promise = client.Send(request);
        EXPECT_FALSE(promise.IsSettled()) << "settles only while polled";
        Settle(client, promise);
        // The text after << is evaluated only if the assertion fails, so Error() is not touched on
        // a resolved promise.
        ASSERT_TRUE(promise.IsResolved()) << promise.Error()->message;
        EXPECT_EQ(promise.Value()->status, 200);
        const Json echo = Json::parse(promise.Value()->body);
        EXPECT_EQ(echo["method"], rest::MethodName(c.method));
        EXPECT_EQ(echo["target"], c.path);
        EXPECT_EQ(echo["body"], c.body);
        EXPECT_EQ(echo["credentials"], false);
        if (c.method != rest::Method::Get) {
            EXPECT_EQ(echo["contentType"], "application/json");
        }
    }
    // Escaping works on UTF-8 bytes: é has two and becomes %C3%A9. A space becomes %20, not a plus
    // sign, and the separators &, = and / are escaped too, so a value cannot split the query.
    EXPECT_EQ(rest::RestClient::Escape("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(RestClientTest, RecordsAreSentCompactAndAnswersParsedByFieldName) {
    rest::RestClient client(Trusting());
    // The template argument is the type of the answer; the record's type follows from the
    // argument. Both requests start before either is awaited, so one client handles them together.
    auto sent = client.SendRecord<Json>(rest::Method::Post, server->Url("/echo"), Named{7, "wand"});
    auto parsed = client.GetJson<Named>(server->Url("/record"));
    Settle(client, sent);
    Settle(client, parsed);
    ASSERT_TRUE(sent.IsResolved());
    // The echoed body is a string inside the answer, so this compares the exact text sent,
    // including the absence of spaces.
    EXPECT_EQ((*sent.Value())["body"], R"({"id":7,"name":"wand"})");
    ASSERT_TRUE(parsed.IsResolved());
    EXPECT_EQ(parsed.Value()->id, 4);
    EXPECT_EQ(parsed.Value()->name, "tower");
}

TEST_F(RestClientTest, MultipartSectionsArriveWithFileNameTypeAndExactBytes) {
    rest::RestClient client(Trusting());
    // A PNG signature, two NULs and text: every byte must arrive, the NULs too.
    constexpr char pictureBytes[] = "\x89PNG\r\n\x1a\n\0\0binary";
    // The length is passed explicitly, less the closing NUL of the literal. Built from the pointer
    // alone, the string would end at the first embedded NUL, after 8 of the 16 bytes.
    const std::string picture(pictureBytes, sizeof pictureBytes - 1);
    auto promise = client.PostForm(server->Url("/form"), {{"type_id", "0", "", ""},
                                                           {"path", "0", "", ""},
                                                           {"upload", picture, "20240101.png", "image/png"}});
    Settle(client, promise);
    ASSERT_TRUE(promise.IsResolved()) << promise.Error()->message;
    const Json parts = Json::parse(promise.Value()->body)["parts"];
    ASSERT_EQ(parts.size(), 3u);
    // Looks the sections up by name, so the check does not depend on the order in which the server
    // lists them.
    std::map<std::string, Json> byName;
    for (const Json& p : parts) byName[p["name"]] = p;
    EXPECT_EQ(byName["type_id"]["content"], Hex("0"));
    EXPECT_EQ(byName["path"]["content"], Hex("0"));
    EXPECT_EQ(byName["upload"]["filename"], "20240101.png");
    EXPECT_EQ(byName["upload"]["contentType"], "image/png");
    EXPECT_EQ(byName["upload"]["content"], Hex(picture));
}

TEST_F(RestClientTest, FailuresAreRetriedExactlyTheGivenNumberOfTimes) {
    struct Case {
        const char* name;
        std::string path;
        int retries;
        long status;  // of the failed attempts
    };
    const Case cases[] = {
        {"status 503, no retries", "/fail", 0, 503},
        {"status 503, five retries", "/fail", 5, 503},
        {"unparsable answer, two retries", "/garbage", 2, 200},
    };
    rest::RestClient client(Trusting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases and tests have already hit the same paths, so only the difference counts.
        const int before = server->Hits(c.path);
        std::vector<int> numbers;
        std::vector<long> statuses;
        rest::RequestOptions options;
        options.retryCount = c.retries;
        // Records into locals of this iteration by reference; Settle below runs the request to its
        // end before they go out of scope.
        options.onRetry = [&](int retry, long status, const std::string& error) {
            numbers.push_back(retry);
            statuses.push_back(status);
            EXPECT_FALSE(error.empty());
        };
        auto promise = client.GetJson<Named>(server->Url(c.path), options);
        Settle(client, promise);
        ASSERT_TRUE(promise.IsRejected());
        // The first attempt is not a retry: five retries make six hits.
        EXPECT_EQ(server->Hits(c.path) - before, c.retries + 1);
        EXPECT_EQ(promise.Error()->retries, c.retries);
        EXPECT_EQ(promise.Error()->status, c.status);
        // Retries are numbered from 1, so two retries report 1 and 2, and none leaves the list
        // empty.
        std::vector<int> expected;
        for (int i = 1; i <= c.retries; ++i) expected.push_back(i);
        EXPECT_EQ(numbers, expected);
        // The parentheses matter: they make c.retries copies of the status, where braces would
        // make a list of the two numbers.
        EXPECT_EQ(statuses, std::vector<long>(c.retries, c.status));
        EXPECT_EQ(client.PendingCount(), 0);
    }
}

TEST_F(RestClientTest, RetriesWaitTheirDelayAndTimeOutsCutSlowAnswers) {
    rest::RestClient client(Trusting());
    rest::RequestOptions delayed;
    delayed.retryCount = 2;
    delayed.retryDelaySeconds = 0.25;
    const auto start = std::chrono::steady_clock::now();
    auto retried = client.Get(server->Url("/fail"), delayed);
    Settle(client, retried);
    // Two retries of 0.25 s each give at least 0.5 s. Only the lower bound is checked, as the
    // requests themselves take time as well.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(retried.IsRejected());

    rest::RequestOptions hurried;
    hurried.timeoutSeconds = 0.2;
    const auto sent = std::chrono::steady_clock::now();
    auto slow = client.Get(server->Url("/slow"), hurried);
    Settle(client, slow);
    ASSERT_TRUE(slow.IsRejected());
    // Status 0 stands for a request that ended without an HTTP answer.
    EXPECT_EQ(slow.Error()->status, 0);
    // Leaves out the first letter so that both "Timeout" and "timeout" match.
    EXPECT_NE(slow.Error()->message.find("imeout"), std::string::npos) << slow.Error()->message;
    // The server sleeps for 1.5 s, so finishing within 1.4 s shows that the client gave up and did
    // not wait for the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 1400ms);
}

TEST_F(RestClientTest, CertificatesAreCheckedOnEveryRequest) {
    const TestServer otherHost(certs, "127.0.0.2");  // same certificate, an address it does not name
    struct Case {
        const char* name;
        rest::TlsOptions tls;
        std::string url;
        bool accepted;
    };
    // Chain, pin and host name must all be right. A matching pin does not make up for an untrusted
    // chain, nor a trusted chain for a wrong pin.
    const Case cases[] = {
        {"trusted CA", {certs.caFile.string(), ""}, server->Url("/echo"), true},
        {"trusted CA and the right pin", {certs.caFile.string(), certs.pin}, server->Url("/echo"), true},
        {"trusted CA but a wrong pin", {certs.caFile.string(), otherCerts.pin}, server->Url("/echo"), false},
        {"a CA that did not sign it", {otherCerts.caFile.string(), ""}, server->Url("/echo"), false},
        {"the system's CAs only", {"", ""}, server->Url("/echo"), false},
        {"right pin but untrusted chain", {otherCerts.caFile.string(), certs.pin}, server->Url("/echo"), false},
        {"host name not in the certificate", {certs.caFile.string(), ""}, otherHost.Url("/echo"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The TLS options are given at construction, so each case needs a new client.
        rest::RestClient client(c.tls);
        auto promise = client.Get(c.url);
        Settle(client, promise);
        EXPECT_EQ(promise.IsResolved(), c.accepted);
        if (!c.accepted) {
            ASSERT_TRUE(promise.IsRejected());
            EXPECT_EQ(promise.Error()->status, 0) << "refused like a transport error";
        }
    }
}

TEST_F(RestClientTest, ThrowingCallbackTakesTheFailurePath) {
    rest::RestClient client(Trusting());
    std::string failure;
    auto promise = client.Get(server->Url("/echo"));
    // The exception rejects the promise that Then returns, and Catch on that promise receives its
    // text as the message. Both handlers are attached before any polling, and they have run by the
    // time Settle returns.
    promise.Then([](const rest::Response&) { throw std::runtime_error("handler broke"); })
        .Catch([&](const rest::RequestError& e) { failure = e.message; });
    Settle(client, promise);
    EXPECT_EQ(failure, "handler broke");
}

TEST_F(RestClientTest, FrameLoopDispatchResolvesAndDebugLogNamesEverything) {
    engine::LogCapture log;
    engine::World world;
    // Nothing here calls Wait: the world's steps alone have to deliver the answers.
    auto* system = world.AddSystem<rest::RestSystem>(Trusting());
    rest::RequestOptions options;
    options.debugLog = true;
    options.retryCount = 1;
    int answers = 0;
    // The returned promises are dropped, and the handlers still run. The success handler counts
    // only a status of 200, so a wrong answer leaves the loop to run into its limit.
    system->Client().Get(server->Url("/echo"), options).Then([&](const rest::Response& r) { answers += r.status == 200; });
    system->Client().Get(server->Url("/fail"), options).Catch([&](const rest::RequestError&) { ++answers; });
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (answers < 2 && std::chrono::steady_clock::now() < end) {
        world.Step(1.0f / 60.0f);
        // Gives the server and the transfers time between frames, so the loop does not spin
        // through steps at full speed.
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(log.Contains("GET " + server->Url("/echo") + " -> 200"));
    // The log line of a failed attempt includes the body of the answer, here "busy".
    EXPECT_TRUE(log.Contains("GET " + server->Url("/fail") + " -> 503: busy"));
    EXPECT_TRUE(log.Contains("retry #1"));
    EXPECT_TRUE(log.Contains("failed: HTTP 503"));
}

}  // namespace
