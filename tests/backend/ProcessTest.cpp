/*
 * Runs the server binary as a separate process and judges it from outside: by what it still serves
 * after SIGKILL, by its exit code and by its log. The fixture prepares certificates and a database
 * for each test, Args() turns them into a command line and ServerProcess starts it; clients can
 * connect only once WaitForListeningPort has given the port. In the kill test, Writer threads note
 * what was acknowledged in each round, and a last server on the same database is then asked for
 * all of it.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include "ChildProcess.h"
#include "RawConnection.h"
#include "TestCertificates.h"
#include "TestDatabase.h"
#include "platform/rest/RestClient.h"
#include "services/records/Statistic.h"

namespace {

using namespace std::chrono_literals;

/// blocktower-backend as a child process, its output in a log file.
struct ServerProcess : test_support::ChildProcess {
    ServerProcess(std::vector<std::string> args, std::filesystem::path log)
        : ChildProcess(BLOCKTOWER_BACKEND_BINARY, std::move(args), std::move(log)) {}
    /// The exit code (-signal when killed); -1000 when it is still running after 10 s.
    int WaitForExit() { return Wait(10s).value_or(-1000); }
};

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        certs = test_support::MakeCertificates(folder.Path() / "cert");
        database = backend_test::FreshDatabase(folder.Path());
    }

    // BadCommandLinesExitWithAnError edits this list by position: [1] is the listen address, [7]
    // the certificate file, and the last two entries are the key option with its file. Port 0 has
    // the system pick a free port, so the real one must be read from the running server.
    std::vector<std::string> Args() const {
        return {"--listen", "127.0.0.1:0", "--db", database, "--media-dir",
                (folder.Path() / "media").string(), "--cert", certs.certFile.string(), "--key", certs.keyFile.string()};
    }
    // Drives the client from this thread until the promise settles or 10 s have passed. A failed
    // ASSERT returns from this helper alone, so the caller goes on and must check the promise
    // itself.
    template <class T>
    void Settle(rest::RestClient& client, rest::Promise<T>& p) {
        for (auto end = std::chrono::steady_clock::now() + 10s; !p.IsSettled() && std::chrono::steady_clock::now() < end;) {
            client.Wait(0.01);
        }
        ASSERT_TRUE(p.IsSettled());
    }
    // The result ends in a slash and the caller adds "/health", so the path sent is //health,
    // which is what the log is searched for.
    static std::string Base(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

    test_support::TempFolder folder;
    test_support::TestCertificates certs;
    std::string database;  ///< an SQLite file, or a PostgreSQL database in the PostgreSQL run
};

/// One writer's loop against a server that may die at any moment: it writes until the
/// connection fails and keeps what was acknowledged.
struct Writer {
    int account = 0;
    bool uploads = false;
    std::vector<engine::Json> statistics;                      // acknowledged records
    std::vector<std::pair<long long, std::string>> pictures;  // acknowledged media id and bytes
    bool cutOff = false;                                      // ended by a failed request

    /// Writes until a request fails (the server dies); counts itself into `writing` once its
    /// first write is acknowledged.
    void Run(int port, const backend_test::RawTlsContext& tls, std::atomic<int>& writing, unsigned seed) {
        auto c = backend_test::RawConnection::Connect(port);
        if (!c || !c->Handshake(tls)) return;
        std::mt19937 random(seed);
        for (int n = 0;; ++n) {
            std::string request;
            std::string picture;
            if (uploads) {
                // 8 signature bytes and 65536 copies of one random byte, 65544 in all. A TLS
                // record carries at most 16384 bytes, so the body spans several and the kill can
                // fall in the middle of it.
                picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64 << 10, static_cast<char>(random()));
                const std::string form = "--b0undary\r\nContent-Disposition: form-data; name=\"upload\"; "
                                         "filename=\"p.png\"\r\nContent-Type: image/png\r\n\r\n" +
                                         picture + "\r\n--b0undary--\r\n";
                request = "POST //uploads/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: multipart/form-data; boundary=b0undary\r\nContent-Length: " +
                          std::to_string(form.size()) + "\r\n\r\n" + form;
            } else {
                // The counter makes each record of a writer distinct: n = 9 gives total_count 9,
                // total_success 2 and total_time "9".
                const tower::Statistic record{0, account, 0, n, n % 7, std::to_string(n), "{}", "2024-01-02 03:04:05Z"};
                const std::string body = engine::ToJson(record);
                request = "POST //statistics/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                          "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            }
            // A write whose answer is cut off is not kept, though the server may have stored it;
            // the test therefore asks that acknowledged writes are stored, not that nothing else
            // is.
            const auto answer = c->Send(request) ? c->ReadAnswer(3s) : std::nullopt;
            if (!answer || answer->status != 201) {
                cutOff = true;
                return;
            }
            auto json = engine::ParseJson(answer->body);
            if (!json) return;
            if (uploads) {
                pictures.emplace_back((*json)["media_id"].get<long long>(), std::move(picture));
            } else {
                statistics.push_back(std::move(*json));
            }
            // Counted after the answer is stored, so once the count reaches the number of writers,
            // each of them holds at least one acknowledged write.
            if (n == 0) ++writing;
        }
    }
};

// A server that answered before its write reached the disk loses the last acknowledged writes
// of a kill; killed at random moments mid-flight, ours must lose none.
TEST_F(ProcessTest, EveryWriteAcknowledgedBeforeAKill9MidFlightIsThereAfterwards) {
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<std::string> args = Args();
    // The final check reads a single page per account, so the page size has to exceed what one
    // writer can store.
    args.insert(args.end(), {"--writes-per-second", "0", "--quiet", "--page-size", "1000000"});
    const backend_test::RawTlsContext tls;
    std::vector<Writer> done;
    constexpr int Rounds = 4;
    constexpr int WritersPerRound = 8;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ServerProcess server(args, folder.Path() / ("kill" + std::to_string(round) + ".log"));
        const int port = server.WaitForListeningPort();
        // Asserted while no thread exists: returning with a joinable std::thread in the vector
        // would terminate the test program.
        ASSERT_NE(port, 0) << server.Log();
        std::atomic<int> writing{0};
        // Sized once and not grown afterwards, because each thread works on its element by
        // reference.
        std::vector<Writer> writers(WritersPerRound);
        std::vector<std::thread> threads;
        for (int w = 0; w < WritersPerRound; ++w) {
            // Round 2, writer 3 gets account 3003. No two writers share an account, so the query
            // by account afterwards gives back one writer's records alone.
            writers[w].account = 1000 * (round + 1) + w;
            writers[w].uploads = w == 0;
            // The seed is drawn here, on the main thread, since the shared generator may not be
            // used by several threads at once.
            threads.emplace_back([&, w, s = static_cast<unsigned>(random())] { writers[w].Run(port, tls, writing, s); });
        }
        // The kill comes at a random moment once every writer is under way: on a loaded machine a
        // fixed delay from the start could fall before a writer's first answer.
        for (auto end = std::chrono::steady_clock::now() + 30s; writing < WritersPerRound && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 550)(random)));
        server.Signal(SIGKILL);
        // EXPECT and not ASSERT: the threads below still have to be joined, and their vectors may
        // be read only after that.
        EXPECT_EQ(server.WaitForExit(), -SIGKILL) << "killed, not exited";
        for (auto& t : threads) t.join();
        for (const Writer& w : writers) {
            EXPECT_TRUE(w.cutOff) << "writer " << w.account << " was mid-flight when the server died";
            EXPECT_FALSE(w.statistics.empty() && w.pictures.empty()) << "writer " << w.account << " wrote";
            done.push_back(w);
        }
    }

    ServerProcess again(args, folder.Path() / "after.log");
    const int port = again.WaitForListeningPort();
    ASSERT_NE(port, 0) << again.Log();
    auto c = backend_test::RawConnection::Connect(port);
    ASSERT_TRUE(c && c->Handshake(tls));
    std::size_t checked = 0;
    for (const Writer& w : done) {
        SCOPED_TRACE("writer " + std::to_string(w.account));
        if (w.uploads) {
            for (const auto& [id, bytes] : w.pictures) {
                ASSERT_TRUE(c->Send("GET //downloads/?media_id=" + std::to_string(id) + " HTTP/1.1\r\nHost: x\r\n\r\n"));
                const auto answer = c->ReadAnswer();
                ASSERT_TRUE(answer);
                EXPECT_EQ(answer->status, 200) << "media " << id;
                // Compared inside EXPECT_TRUE so that a mismatch does not print 64 KiB of binary.
                EXPECT_TRUE(answer->body == bytes) << "media " << id << " differs";
                ++checked;
            }
            continue;
        }
        ASSERT_TRUE(c->Send("GET //statistics/?account_id=" + std::to_string(w.account) + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        const auto answer = c->ReadAnswer();
        ASSERT_TRUE(answer);
        auto page = engine::ParseJson(answer->body);
        ASSERT_TRUE(page) << answer->body;
        // Comparing dumped text makes a record with a changed field count as lost as well.
        std::set<std::string> stored;
        for (const auto& record : (*page)["results"]) stored.insert(record.dump());
        for (const engine::Json& acknowledged : w.statistics) {
            EXPECT_TRUE(stored.count(acknowledged.dump())) << "lost: " << acknowledged.dump();
            ++checked;
        }
    }
    // The checks above already ask for 32 writes, one from each of 8 writers in 4 rounds; this
    // asks for clearly more.
    EXPECT_GT(checked, 100u) << "enough writes were in flight to mean something";
    std::cout << "acknowledged writes checked after " << Rounds << " kills: " << checked << "\n";
}

TEST_F(ProcessTest, StopsCleanlyOnSigintAndSigtermAndLogsEachRequest) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Separate log files, run2.log and run15.log on Linux, keep the second search from
        // matching the first server's lines.
        ServerProcess server(Args(), folder.Path() / ("run" + std::to_string(signal) + ".log"));
        const int port = server.WaitForListeningPort();
        ASSERT_NE(port, 0) << server.Log();
        {
            rest::RestClient client({certs.caFile.string(), ""});  // gone before the signal: no idle connection
            auto health = client.Get(Base(port) + "/health");
            Settle(client, health);
            EXPECT_TRUE(health.IsResolved());
        }
        server.Signal(signal);
        // 0 shows that the server handled the signal and exited; a death by the signal would give
        // -2 or -15.
        EXPECT_EQ(server.WaitForExit(), 0);
        const std::string log = server.Log();
        EXPECT_NE(log.find("GET //health 200"), std::string::npos) << log;
        EXPECT_NE(log.find("stopped"), std::string::npos) << log;
    }
}

TEST_F(ProcessTest, BadCommandLinesExitWithAnError) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    std::vector<std::string> noKey = Args();
    noKey.resize(noKey.size() - 2);
    std::vector<std::string> badListen = Args();
    badListen[1] = "nowhere";
    std::vector<std::string> missingCert = Args();
    missingCert[7] = (folder.Path() / "absent.crt").string();
    std::vector<std::string> badPageSize = Args();
    badPageSize.insert(badPageSize.end(), {"--page-size", "0"});
    const Case cases[] = {
        {"no key", noKey},
        {"listen without a port", badListen},
        {"certificate file missing", missingCert},
        {"page size zero", badPageSize},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerProcess server(c.args, folder.Path() / ("bad" + std::to_string(++run) + ".log"));
        const int code = server.WaitForExit();
        // Above zero also rules out a death by signal (negative) and a server that kept running
        // (-1000).
        EXPECT_GT(code, 0) << server.Log();
    }
}

}  // namespace
