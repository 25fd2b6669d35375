/*
 * Creates a throwaway PostgreSQL cluster, starts its server on a probed port and hands out
 * connection URIs for new databases. Start() finds the installed programs, gives the folder to the
 * server's user, runs initdb to its end and then retries the server until a connection succeeds.
 * Both programs run as ChildProcess objects with logs in the same temporary folder, and those logs
 * are quoted when a start fails.
 */
#include "PostgresServer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <algorithm>
#include <thread>
#include <vector>

namespace test_support {

namespace {

constexpr const char* user = "blocktower";
constexpr auto startLimit = std::chrono::seconds(30);

/// The newest installed server's program folder, e.g. /usr/lib/postgresql/15/bin; empty when none.
std::filesystem::path ServerPrograms() {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    // The error_code form yields no entries when the folder is absent instead of throwing, so the
    // result is empty and Start() can report it.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        if (std::filesystem::exists(entry.path() / "bin" / "postgres")) found.push_back(entry.path() / "bin");
    }
    if (found.empty()) return {};
    return *std::max_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Compares version folders as numbers: for .../15/bin the parent's name is 15, which beats
        // 9, while as text "9" would sort after "15".
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
}

// Binds to port 0 so the system picks a free port, reads it back, then closes the socket so the
// server can bind it. Returns 0 when either call fails.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

/// The program and arguments that run `program` as the unprivileged "postgres" user when this
/// process is root, or as this user otherwise.
std::pair<std::string, std::vector<std::string>> AsServerUser(const std::filesystem::path& program,
                                                              std::vector<std::string> args) {
    if (geteuid() != 0) return {program.string(), std::move(args)};
    const passwd* account = getpwnam("postgres");
    if (!account) return {program.string(), std::move(args)};
    std::vector<std::string> wrapped{"--reuid=" + std::to_string(account->pw_uid),
                                     "--regid=" + std::to_string(account->pw_gid), "--clear-groups",
                                     program.string()};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    // setpriv replaces itself with the program, so the child's pid is the server's own and signals
    // reach it directly.
    return {"/usr/bin/setpriv", std::move(wrapped)};
}

void GiveToServerUser(const std::filesystem::path& path) {
    if (geteuid() != 0) return;
    if (const passwd* account = getpwnam("postgres")) {
        EXPECT_EQ(chown(path.c_str(), account->pw_uid, account->pw_gid), 0) << path;
    }
}

}  // namespace

std::unique_ptr<PostgresServer> PostgresServer::Start() {
    const std::filesystem::path programs = ServerPrograms();
    if (programs.empty()) {
        ADD_FAILURE() << "no PostgreSQL server under /usr/lib/postgresql (scripts/install-deps.sh installs it)";
        return nullptr;
    }
    std::unique_ptr<PostgresServer> self(new PostgresServer());
    const std::filesystem::path data = self->folder.Path() / "data";
    // Must come before initdb, which runs as the other user and has to create the data folder in
    // here.
    GiveToServerUser(self->folder.Path());

    // Trust authentication is why Url() carries a user name but no password.
    auto [initProgram, initArgs] = AsServerUser(programs / "initdb",
                                                {"-D", data.string(), "-U", user, "--auth=trust", "-E", "UTF8",
                                                 "--locale=C", "--no-sync"});
    ChildProcess init(initProgram, initArgs, self->folder.Path() / "initdb.log");
    const auto initialised = init.Wait(startLimit);
    // An empty optional also differs from 0, so a timeout is handled like a failed exit code.
    if (initialised != 0) {
        ADD_FAILURE() << "initdb failed:\n" << init.Log();
        return nullptr;
    }

    // Another process may take the port between the probe and the bind; then try another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        self->port = FreeLoopbackPort();
        // The -k option puts the Unix socket in the test's folder, so the server needs no access
        // to the system's socket folder.
        auto [program, args] =
            AsServerUser(programs / "postgres", {"-D", data.string(), "-p", std::to_string(self->port), "-k",
                                                 self->folder.Path().string(), "-c", "listen_addresses=127.0.0.1"});
        self->server = std::make_unique<ChildProcess>(program, args, self->folder.Path() / "server.log");
        for (const auto end = std::chrono::steady_clock::now() + startLimit;
             std::chrono::steady_clock::now() < end && self->server->Running();) {
            try {
                // A real connection is the readiness test, as the process runs for a while before
                // it accepts any. It uses the "postgres" database, which initdb creates.
                pqxx::connection probe(self->Url("postgres"));
                return self;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        // Still running here means the time ran out, not that the port was taken, so another port
        // wouldn't help. An exited server leads to the next attempt.
        if (self->server->Running()) break;
    }
    ADD_FAILURE() << "the PostgreSQL server did not start:\n" << self->server->Log();
    return nullptr;
}

PostgresServer::~PostgresServer() {
    if (!server) return;
    server->Signal(SIGINT);  // fast shutdown: ends the sessions and stops
    if (!server->Wait(std::chrono::seconds(10))) server->Signal(SIGKILL);
    // Reaps the child after a kill, and returns at once if it had already stopped. The folder is a
    // member, so it is removed only after this body ends.
    server->Wait(std::chrono::seconds(5));
}

std::string PostgresServer::CreateDatabase() {
    // The counter goes up first, so the names run test_1, test_2 and so on, without repeats within
    // one server.
    const std::string name = "test_" + std::to_string(++databases);
    pqxx::connection admin(Url("postgres"));
    // CREATE DATABASE can't run inside a transaction block, hence the nontransaction.
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + admin.quote_name(name));
    return Url(name);
}

std::string PostgresServer::Url(const std::string& database) const {
    return "postgresql://" + std::string(user) + "@127.0.0.1:" + std::to_string(port) + "/" + database;
}

}  // namespace test_support
