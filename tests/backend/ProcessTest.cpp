#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>

#include "ChildProcess.h"
#include "TestCertificates.h"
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
    void SetUp() override { certs = test_support::MakeCertificates(folder.Path() / "cert"); }

    std::vector<std::string> Args() const {
        return {"--listen", "127.0.0.1:0", "--db", (folder.Path() / "b.db").string(), "--media-dir",
                (folder.Path() / "media").string(), "--cert", certs.certFile.string(), "--key", certs.keyFile.string()};
    }
    template <class T>
    void Settle(rest::RestClient& client, rest::Promise<T>& p) {
        for (auto end = std::chrono::steady_clock::now() + 10s; !p.IsSettled() && std::chrono::steady_clock::now() < end;) {
            client.Wait(0.01);
        }
        ASSERT_TRUE(p.IsSettled());
    }
    static std::string Base(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

    test_support::TempFolder folder;
    test_support::TestCertificates certs;
};

TEST_F(ProcessTest, AcknowledgedWritesSurviveKill9) {
    rest::RestClient client({certs.caFile.string(), ""});
    tower::Statistic created;
    std::string mediaAnswer;
    const std::string picture(300 * 1024, '\x5a');
    {
        ServerProcess server(Args(), folder.Path() / "first.log");
        const int port = server.WaitForListeningPort();
        ASSERT_NE(port, 0) << server.Log();
        auto post = client.SendRecord<tower::Statistic>(rest::Method::Post, Base(port) + "/statistics/",
                                                        tower::Statistic{0, 42, 0, 777, 3, "0", "{}", "x"});
        auto upload = client.PostForm(Base(port) + "/uploads/", {{"upload", picture, "p.png", "image/png"}});
        Settle(client, post);
        Settle(client, upload);
        ASSERT_TRUE(post.IsResolved() && upload.IsResolved());
        created = *post.Value();
        mediaAnswer = upload.Value()->body;
        server.Signal(SIGKILL);
        EXPECT_EQ(server.WaitForExit(), -SIGKILL) << "killed, not exited";
    }
    ServerProcess again(Args(), folder.Path() / "second.log");
    const int port = again.WaitForListeningPort();
    ASSERT_NE(port, 0) << again.Log();
    auto get = client.GetJson<tower::StatisticResponse>(Base(port) + "/statistics/?account_id=42");
    Settle(client, get);
    ASSERT_TRUE(get.IsResolved());
    ASSERT_EQ(get.Value()->results.size(), 1u);
    EXPECT_EQ(engine::ToJson(get.Value()->results[0]), engine::ToJson(created));

    const auto media = engine::Json::parse(mediaAnswer);
    auto download = client.Get(Base(port) + "/downloads/?media_id=" + std::to_string(media["media_id"].get<int>()));
    Settle(client, download);
    ASSERT_TRUE(download.IsResolved());
    EXPECT_TRUE(download.Value()->body == picture);
}

TEST_F(ProcessTest, StopsCleanlyOnSigintAndSigtermAndLogsEachRequest) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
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
        EXPECT_GT(code, 0) << server.Log();
    }
}

}  // namespace
