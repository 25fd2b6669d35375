// Clients that hold connections open, send without end or flood the server, each while a normal
// client plays: the normal client is answered promptly and the server sheds the rest within its
// limits.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <functional>
#include <thread>

#include "BackendFixture.h"
#include "ProxyBytes.h"
#include "RawConnection.h"
#include "services/records/Statistic.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Held connections come from ten loopback addresses, well under the per-address limit each.
std::string HeldSource(int i) { return "127.0.0." + std::to_string(2 + i % 10); }

const std::string StatisticBody =
    R"({"stat_id":0,"account_id":5,"type_id":0,"total_count":1,"total_success":0,"total_time":"0","info":"{}",)"
    R"("created_time":"2024-01-02 03:04:05Z"})";

std::string PostStatistic(const std::string& body = StatisticBody) {
    return "POST //statistics/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

class HostileLoadTest : public BackendFixture {
protected:
    static void SetUpTestSuite() {
        BackendFixture::SetUpTestSuite();
        // Each held connection is two descriptors in this process, the client's and the server's.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    void SetUp() override {
        BackendFixture::SetUp();
        // Long enough to outlast opening the held connections one after another (500 TLS handshakes
        // take about 2.5 s here, 3 s in a sanitized build), so that all of them are held at once.
        limits.handshakeSeconds = 6;
        limits.idleSeconds = 6;
        StartServer(100, false);
    }

    /// Times one leaderboard read and one statistics write by the game's own client.
    void PlayNormally(const char* when) {
        SCOPED_TRACE(when);
        const auto readStart = Clock::now();
        auto board = client->GetJson<tower::StatisticResponse>(Url("/statistics/?page=1"));
        Await(board);
        EXPECT_LT(Clock::now() - readStart, 1s) << "leaderboard read";
        const auto writeStart = Clock::now();
        auto write = client->SendRecord<tower::Statistic>(rest::Method::Post, Url("/statistics/"),
                                                          tower::Statistic{0, 9, 0, 3, 1, "0", "{}", "t"});
        EXPECT_GT(Await(write).stat_id, 0);
        EXPECT_LT(Clock::now() - writeStart, 1s) << "statistics write";
    }

    long long OpenConnections() {
        const Answer health = Call(rest::Method::Get, "/health");
        auto json = engine::ParseJson(health.body);
        if (!json || !json->contains("connections")) return -1;
        return (*json)["connections"]["open"].get<long long>();
    }

    RawTlsContext tls;
};

TEST_F(HostileLoadTest, HeldConnectionsCostNoWorkerAndAreClosedWithinTheTimeOuts) {
    struct Case {
        const char* name;
        int count;
        std::function<bool(RawConnection&, const RawTlsContext&)> open;
        bool drip;  // keeps sending one header byte at a time
    };
    const Case cases[] = {
        {"idle keep-alive", 500,
         [](RawConnection& c, const RawTlsContext& tls) {
             if (!c.Handshake(tls) || !c.Send("GET //health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return false;
             const auto answer = c.ReadAnswer();
             return answer && answer->status == 200;
         },
         false},
        {"slowloris", 500,
         [](RawConnection& c, const RawTlsContext& tls) {
             return c.Handshake(tls) && c.Send("GET //statistics/?page=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
         },
         true},
        {"half-open TCP", 500, [](RawConnection&, const RawTlsContext&) { return true; }, false},
        {"unfinished TLS", 200, [](RawConnection& c, const RawTlsContext& tls) { return c.SendHalfAClientHello(tls); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < c.count; ++i) {
            auto connection = RawConnection::Connect(server->Port(), HeldSource(i));
            ASSERT_TRUE(connection) << "connection " << i;
            ASSERT_TRUE(c.open(*connection, tls)) << "connection " << i;
            held.push_back(std::move(connection));
        }
        const auto allHeld = Clock::now();
        std::atomic<bool> dripping = c.drip;
        std::thread dripper([&] {
            while (dripping) {
                for (auto& h : held) h->Send("x");
                std::this_thread::sleep_for(300ms);
            }
        });

        // Connected is not yet accepted: the server takes them off its queue as it gets to them.
        long long accepted = 0;
        for (const auto end = Clock::now() + 2s; (accepted = OpenConnections()) < c.count && Clock::now() < end;) {
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_GE(accepted, c.count) << "the health answer counts the open connections";
        PlayNormally("while held");
        int stillOpen = 0;
        for (const auto& h : held) stillOpen += !h->ClosedByServer();
        EXPECT_EQ(stillOpen, c.count) << "the held connections were held while the game played";

        const auto deadline = allHeld + std::chrono::duration<double>(limits.handshakeSeconds + 2);
        int open = c.count;
        while (open > 0 && Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            open = 0;
            for (const auto& h : held) open += !h->ClosedByServer();
        }
        dripping = false;
        dripper.join();
        EXPECT_EQ(open, 0) << "connections the server left open past its time-outs";
        held.clear();
        PlayNormally("after");
    }
}

TEST_F(HostileLoadTest, AGigabyteChunkedBodyIsRefusedAfterItsLimit) {
    auto attacker = RawConnection::Connect(server->Port(), HeldSource(0));
    ASSERT_TRUE(attacker && attacker->Handshake(tls));
    const MemoryWatch memory;
    ASSERT_TRUE(attacker->Send("POST //statistics/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                               "Transfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    constexpr std::size_t Gigabyte = std::size_t(1) << 30;
    std::size_t sent = 0;
    while (sent < Gigabyte && !attacker->Readable() && attacker->Send(chunk)) sent += 0x10000;
    const auto answer = attacker->ReadAnswer();
    ASSERT_TRUE(answer) << "sent " << sent;
    EXPECT_EQ(answer->status, 413);
    EXPECT_LT(sent, std::size_t(64) << 20) << "refused early, not after the whole body";
    EXPECT_LT(memory.PeakGrowth(), std::size_t(32) << 20);
    PlayNormally("after");
}

TEST_F(HostileLoadTest, AMillionHeadersAreRefusedAfterTheHeaderLimit) {
    const MemoryWatch memory;
    constexpr int Floods = 8;
    std::vector<std::size_t> sent(Floods, 0);
    std::vector<int> status(Floods, 0);
    std::vector<std::thread> floods;
    for (int f = 0; f < Floods; ++f) {
        floods.emplace_back([&, f] {
            auto attacker = RawConnection::Connect(server->Port(), HeldSource(f));
            if (!attacker || !attacker->Handshake(tls) || !attacker->Send("GET //health HTTP/1.1\r\nHost: x\r\n")) {
                return;
            }
            std::string batch;
            for (int line = 0; line < 1000; ++line) {
                batch += "X-Flood-" + std::to_string(line) + ": " + std::string(80, 'v') + "\r\n";
            }
            for (int b = 0; b < 1000 && !attacker->Readable() && attacker->Send(batch); ++b) sent[f] += 1000;
            if (const auto answer = attacker->ReadAnswer()) status[f] = answer->status;
        });
    }
    for (auto& t : floods) t.join();
    for (int f = 0; f < Floods; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(status[f], 431);
        EXPECT_LT(sent[f], 100000u) << "headers sent before the refusal";
    }
    EXPECT_LT(memory.PeakGrowth(), std::size_t(32) << 20);
    PlayNormally("after");
}

// In either TLS version, with a request and an answer each many TLS records long among them.
TEST_F(HostileLoadTest, PipelinedRequestsAreAnsweredInOrder) {
    const std::string big(300 << 10, 'x');
    const std::string bigBody =
        std::string(StatisticBody).replace(StatisticBody.find(R"("info":"{}")"), 11, R"("info":")" + big + "\"");
    const std::string read = "GET //statistics/?page=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string nowhere = "GET //nowhere/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    int written = 0;
    for (const int version : {TLS1_2_VERSION, TLS1_3_VERSION}) {
        SCOPED_TRACE(version == TLS1_2_VERSION ? "TLS 1.2" : "TLS 1.3");
        const RawTlsContext offered(version);
        auto c = RawConnection::Connect(server->Port());
        ASSERT_TRUE(c && c->Handshake(offered));
        ASSERT_TRUE(c->Send(read + PostStatistic() + PostStatistic(bigBody) + nowhere + read));
        const int expected[] = {200, 201, 201, 404, 200};
        std::vector<std::string> bodies;
        for (const int status : expected) {
            const auto answer = c->ReadAnswer();
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, status) << answer->head;
            bodies.push_back(answer->body);
        }
        written += 2;
        EXPECT_NE(bodies[2].find(big), std::string::npos) << "the long record comes back whole";
        EXPECT_NE(bodies[0], bodies[4]) << "the last read sees the writes before it";
        EXPECT_NE(bodies[4].find("\"count\":" + std::to_string(written) + ","), std::string::npos)
            << bodies[4].substr(0, 80);
    }
}

TEST_F(HostileLoadTest, ConnectionsOverTheLimitsGet503AtOnce) {
    limits.maxConnectionsPerAddress = 3;
    limits.maxConnections = 5;
    StartServer(100, false);
    struct Case {
        const char* name;
        std::string source;
        int held;  // connections the source holds before the one refused
    };
    const Case cases[] = {
        {"over the per-address limit", "127.0.0.20", 3},
        {"over the total", "127.0.0.21", 2},  // 3 + 2 = the total of 5
    };
    std::vector<std::unique_ptr<RawConnection>> held;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.held; ++i) {
            held.push_back(RawConnection::Connect(server->Port(), c.source));
            ASSERT_TRUE(held.back() && held.back()->Handshake(tls));
        }
        auto refused = RawConnection::Connect(server->Port(), c.source);
        ASSERT_TRUE(refused && refused->Handshake(tls));
        const auto start = Clock::now();
        ASSERT_TRUE(refused->Send("GET //health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        const auto answer = refused->ReadAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 503);
        EXPECT_NE(answer->head.find("Retry-After: 1"), std::string::npos) << answer->head;
        EXPECT_LT(Clock::now() - start, 1s);
    }
    held.clear();
    for (auto end = Clock::now() + 5s; OpenConnections() > 1 && Clock::now() < end;) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(OpenConnections(), 1) << "released as they closed";
}

TEST_F(HostileLoadTest, WritesOverTheRateGet429WithRetryAfterAndReadsGoOn) {
    limits.writesPerSecond = 0.5;
    limits.writeBurst = 2;
    StartServer(100, false);
    auto c = RawConnection::Connect(server->Port());
    ASSERT_TRUE(c && c->Handshake(tls));
    const int expected[] = {201, 201, 429};
    for (const int status : expected) {
        ASSERT_TRUE(c->Send(PostStatistic()));
        const auto answer = c->ReadAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, status);
        if (status == 429) {
            EXPECT_NE(answer->head.find("Retry-After: 2"), std::string::npos) << answer->head;
        }
    }
    auto other = RawConnection::Connect(server->Port(), "127.0.0.30");
    ASSERT_TRUE(other && other->Handshake(tls) && other->Send(PostStatistic()));
    EXPECT_EQ(other->ReadAnswer().value_or(RawAnswer{}).status, 201) << "another address has its own rate";
    auto board = client->GetJson<tower::StatisticResponse>(Url("/statistics/?page=1"));
    EXPECT_EQ(Await(board).results.size(), 3u) << "the refused write stored nothing";
}

// Behind a proxy passing TLS through, every client comes from the proxy's address: the client the
// proxy names in its PROXY header is what the per-address limits count, and only a proxy the
// server was given is believed.
TEST_F(HostileLoadTest, OnlyAGivenProxyNamesTheClientThatTheLimitsCount) {
    const std::string proxy = "127.0.0.40";
    const std::string stranger = "127.0.0.41";
    limits.proxyProtocolFrom = {proxy};
    limits.writesPerSecond = 0.001;  // one write per address in this test
    limits.writeBurst = 1;
    StartServer(100, false);
    struct Case {
        const char* name;
        std::string source;
        std::string header;  // sent before the TLS handshake
        int status;          // 0: the connection is closed before any TLS
    };
    const Case cases[] = {
        {"the proxy names a client", proxy, ProxyV1("10.1.1.1"), 201},
        {"the same client again, in the binary form", proxy, ProxyV2({10, 1, 1, 1}), 429},
        {"another client of the proxy", proxy, ProxyV2({10, 1, 1, 2}), 201},
        {"the proxy's own connection", proxy, ProxyV2({}, true), 201},
        {"the proxy's own again", proxy, ProxyV2({}, true), 429},
        {"the proxy without a header", proxy, "", 0},
        {"a client not behind the proxy", stranger, "", 201},
        {"that client again", stranger, "", 429},
        {"that client naming another address", stranger, ProxyV1("10.1.1.3"), 0},
        {"that client naming the proxy's client", stranger, ProxyV2({10, 1, 1, 2}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto connection = RawConnection::Connect(server->Port(), c.source);
        ASSERT_TRUE(connection);
        ASSERT_TRUE(c.header.empty() || connection->Send(c.header));
        const bool shook = connection->Handshake(tls);
        ASSERT_EQ(shook, c.status != 0);
        if (!shook) continue;
        ASSERT_TRUE(connection->Send(PostStatistic()));
        EXPECT_EQ(connection->ReadAnswer().value_or(RawAnswer{}).status, c.status);
    }
    auto board = client->GetJson<tower::StatisticResponse>(Url("/statistics/?page=1"));
    EXPECT_EQ(Await(board).results.size(), 4u) << "one write for each of four addresses";
}

// An IPv4 client is one address however it reaches the limits: from an IPv4 socket, from an IPv6
// socket that takes IPv4 too (::ffff:a.b.c.d), or named by a proxy in either form; and a proxy is
// known in either form.
TEST_F(HostileLoadTest, AnIpv4ClientIsOneAddressInEitherForm) {
    limits.proxyProtocolFrom = {"127.0.0.40", "::ffff:127.0.0.42"};
    limits.writesPerSecond = 0.001;  // one write per address in this test
    limits.writeBurst = 1;
    struct Case {
        const char* name;
        std::string source;
        std::string header;  // sent before the TLS handshake
        int status;
    };
    const Case cases[] = {
        {"a client on its own", "127.0.0.41", "", 201},
        {"that client through a proxy, in the IPv6 form", "127.0.0.40",
         "PROXY TCP6 ::ffff:127.0.0.41 ::1 40000 8000\r\n", 429},
        {"that client through a proxy, binary IPv6 form", "127.0.0.40", ProxyV2Mapped({127, 0, 0, 41}), 429},
        {"a proxy given in the IPv6 form names a client", "127.0.0.42", ProxyV2({10, 1, 1, 1}), 201},
        {"that client in the IPv6 form through the other proxy", "127.0.0.40", ProxyV2Mapped({10, 1, 1, 1}), 429},
    };
    std::size_t stored = 0;
    for (const char* host : {"127.0.0.1", "::"}) {
        SCOPED_TRACE(host);
        listenHost = host;
        StartServer(100, false);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto connection = RawConnection::Connect(server->Port(), c.source);
            ASSERT_TRUE(connection);
            ASSERT_TRUE(c.header.empty() || connection->Send(c.header));
            ASSERT_TRUE(connection->Handshake(tls));
            ASSERT_TRUE(connection->Send(PostStatistic()));
            EXPECT_EQ(connection->ReadAnswer().value_or(RawAnswer{}).status, c.status);
        }
        stored += 2;
        auto board = client->GetJson<tower::StatisticResponse>(Url("/statistics/?page=1"));
        EXPECT_EQ(Await(board).results.size(), stored) << "one write for each of two clients";
    }
}

}  // namespace
}  // namespace backend_test
