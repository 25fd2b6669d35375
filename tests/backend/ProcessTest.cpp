/*
 * Runs the backend binary as a real child process and checks what can be seen from outside: its
 * log, its exit code and what survives a kill. A test builds a command line, starts a
 * ServerProcess, waits for the port in the log and then talks to it over HTTPS. Servers started
 * within one test share the database and media folder, which is how a second process can read what
 * the first one wrote.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "TestCertificates.h"
#include "platform/rest/RestClient.h"
#include "services/records/Statistic.h"

namespace {

using namespace std::chrono_literals;

// blocktower-backend as a child process, its output in a log file.
class ServerProcess {
public:
    // Returns as soon as the child is forked, before the server is ready, so callers go through
    // WaitForPort or WaitForExit next. The binary path becomes argv[0].
    ServerProcess(std::vector<std::string> args, std::filesystem::path log) : logFile(std::move(log)) {
        args.insert(args.begin(), BLOCKTOWER_BACKEND_BINARY);
        pid = fork();
        if (pid == 0) {
            const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Output and errors share one descriptor and so one file offset, which keeps them from
            // overwriting each other in the log.
            dup2(fd, 1);
            dup2(fd, 2);
            // execv wants a null-terminated array of mutable pointers. They point into args, which
            // is not touched again before the call.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and buffered output that
            // the child inherited from the test process.
            _exit(127);
        }
    }
    // The waitpid after the kill reaps the child so that no zombie stays behind. Nothing is done
    // once WaitForExit has reaped it and set pid to -1.
    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // A copy would kill and reap the same child a second time.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::string Log() const {
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// The port it reports listening on; 0 when it did not come up.
    int WaitForPort() const {
        // The server is told to listen on port 0 and gets a free port from the system, so the log
        // is where the test learns the number.
        static const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            std::smatch m;
            const std::string log = Log();
            if (std::regex_search(log, m, listening)) return std::stoi(m[1]);
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }
    /// Exit code, or -1 when it did not exit in time or died of a signal.
    int WaitForExit() {
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child still runs, and the loop tries again
            // after 10 ms.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // Once reaped, the number may be given to another process, so the destructor must
                // no longer signal it.
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }
    // Call this before WaitForExit has reaped the child. After that pid is -1, which kill takes as
    // every process the caller may signal.
    void Signal(int signal) const { kill(pid, signal); }

private:
    std::filesystem::path logFile;
    pid_t pid = -1;
};

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override { certs = rest_test::MakeCertificates(folder.Path() / "cert"); }

    // Tests edit this list by position: index 1 is the listen address, index 7 the certificate
    // file, and the last two entries are the key option and its value.
    std::vector<std::string> Args() const {
        return {"--listen", "127.0.0.1:0", "--db", (folder.Path() / "b.db").string(), "--media-dir",
                (folder.Path() / "media").string(), "--cert", certs.certFile.string(), "--key", certs.keyFile.string()};
    }
    // Drives the client in slices of 10 ms until the promise settles or 10 seconds pass. A failed
    // ASSERT here leaves only this function, so the tests check IsResolved themselves before using
    // a value.
    template <class T>
    void Settle(rest::RestClient& client, rest::Promise<T>& p) {
        for (auto end = std::chrono::steady_clock::now() + 10s; !p.IsSettled() && std::chrono::steady_clock::now() < end;) {
            client.Wait(0.01);
        }
        ASSERT_TRUE(p.IsSettled());
    }
    static std::string Base(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

    rest_test::TempFolder folder;
    rest_test::TestCertificates certs;
};

// SIGKILL gives the server no chance to flush or shut down. Whatever it acknowledged must already
// be stored in a form that a new process can read.
TEST_F(ProcessTest, AcknowledgedWritesSurviveKill9) {
    rest::RestClient client({certs.caFile.string(), ""});
    tower::Statistic created;
    std::string mediaAnswer;
    const std::string picture(300 * 1024, '\x5a');
    {
        ServerProcess server(Args(), folder.Path() / "first.log");
        const int port = server.WaitForPort();
        ASSERT_NE(port, 0) << server.Log();
        auto post = client.SendRecord<tower::Statistic>(rest::Method::Post, Base(port) + "/statistics/",
                                                        tower::Statistic{0, 42, 0, 777, 3, "0", "{}", "x"});
        auto upload = client.PostForm(Base(port) + "/uploads/", {{"upload", picture, "p.png", "image/png"}});
        Settle(client, post);
        Settle(client, upload);
        ASSERT_TRUE(post.IsResolved() && upload.IsResolved());
        // Keeps the record as the server returned it, including its assigned id, for comparison
        // after the restart.
        created = *post.Value();
        mediaAnswer = upload.Value()->body;
        server.Signal(SIGKILL);
        // Waiting here also makes sure that the first process is gone before the second one opens
        // the same files.
        EXPECT_EQ(server.WaitForExit(), -1) << "killed, not exited";
    }
    ServerProcess again(Args(), folder.Path() / "second.log");
    const int port = again.WaitForPort();
    ASSERT_NE(port, 0) << again.Log();
    auto get = client.GetJson<tower::StatisticResponse>(Base(port) + "/statistics/?account_id=42");
    Settle(client, get);
    ASSERT_TRUE(get.IsResolved());
    ASSERT_EQ(get.Value()->results.size(), 1u);
    // Comparing the JSON text covers all the fields at once.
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
        const int port = server.WaitForPort();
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
        // Base ends in a slash and "/health" starts with one, so the request path, and with it the
        // log line, has two.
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
    // Cuts off the key option together with its value.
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
        // Zero would mean that the server accepted the arguments. WaitForExit gives -1 for a child
        // that kept running or died of a signal, so neither passes.
        EXPECT_GT(code, 0) << server.Log();
    }
}

}  // namespace
