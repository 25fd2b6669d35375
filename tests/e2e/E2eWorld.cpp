/*
 * Runs the backend, the room service, relays and game clients as child processes on loopback, and
 * reads back what they did from trace files, logs and HTTPS answers. The E2eWorld constructor
 * settles the certificates and both ports first, because the command lines of clients and relays
 * are built from them. Clients write JSON lines to a trace file, which WaitForTrace loads afresh
 * on each poll and the Trace queries search. A client's name picks its trace, log, data folder and
 * serial, so two clients in one world need different names.
 */
#include "E2eWorld.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "platform/rest/RestClient.h"
#include "services/records/GameRound.h"

namespace e2e {

namespace {

/// A loopback port nobody listens on (bound, then released).
int ClosedPort() {
    // sin_port stays 0, so bind picks a free port and getsockname writes the chosen number back
    // into `address`.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Drives the client in short waits until the promise settles or ten seconds pass. A timeout and a
// rejection both give false, so callers read Value() only after true.
template <class T>
bool Settle(rest::RestClient& client, rest::Promise<T>& promise) {
    for (auto end = std::chrono::steady_clock::now() + 10s; !promise.IsSettled() && std::chrono::steady_clock::now() < end;) {
        client.Wait(0.01);
    }
    return promise.IsResolved();
}

}  // namespace

// A file that does not exist yet gives an empty trace, so polling can begin before the client has
// written anything.
Trace Trace::Load(const std::filesystem::path& file) {
    Trace trace;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The last argument turns parse exceptions off: a half-written line comes back as
        // discarded and is dropped, and a later Load reads it whole.
        auto parsed = engine::Json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) trace.lines.push_back(std::move(parsed));  // the last line may be cut off
    }
    return trace;
}

std::vector<engine::Json> Trace::Events(const std::string& event) const {
    std::vector<engine::Json> out;
    for (const auto& line : lines) {
        if (line.value("event", "") == event) out.push_back(line);
    }
    return out;
}

std::vector<std::string> Trace::States() const {
    std::vector<std::string> out;
    // Relies on state lines carrying a string under "state"; unlike Has, nothing is checked or
    // skipped here.
    for (const auto& line : Events("state")) out.push_back(line["state"].get<std::string>());
    return out;
}

// Compares whole strings only: a field holding the number 5 does not match "5", and a line without
// the key is passed over.
bool Trace::Has(const std::string& event, const std::string& key, const std::string& value) const {
    for (const auto& line : Events(event)) {
        if (line.contains(key) && line[key].is_string() && line[key].get<std::string>() == value) return true;
    }
    return false;
}

// Matches a part of a text, and looks at the whole trace, so a popup that has since closed still
// counts.
bool Trace::ShowsText(const std::string& text) const {
    for (const auto& line : lines) {
        const std::string event = line.value("event", "");
        if ((event == "popup" || event == "panel") && line.contains("texts")) {
            for (const auto& shown : line["texts"]) {
                if (shown.get<std::string>().find(text) != std::string::npos) return true;
            }
        }
    }
    return false;
}

// Leaves out the "log" events to keep assertion messages to what happened in the game.
std::string Trace::Dump() const {
    std::string out;
    for (const auto& line : lines) {
        if (line.value("event", "") != "log") out += line.dump() + "\n";
    }
    return out;
}

// The class declares `folder` before `certs` and the process pointers, so it exists when the
// certificates are written and outlives the processes whose files are in it.
E2eWorld::E2eWorld(bool withBackend, bool withRooms) : certs(test_support::MakeCertificates(folder.Path() / "cert")) {
    if (withBackend) {
        std::filesystem::create_directories(folder.Path() / "media");
        backend = std::make_unique<ChildProcess>(
            BLOCKTOWER_BACKEND_BINARY,
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", (folder.Path() / "backend.db").string(),
                                     "--media-dir", (folder.Path() / "media").string(), "--cert", certs.certFile.string(),
                                     "--key", certs.keyFile.string(), "--seed", BLOCKTOWER_CONTENT_DIR "/levels"},
            folder.Path() / "backend.log");
        backendPort = backend->WaitForListeningPort();
        // gtest's fatal assertions cannot be used in a constructor, so a failed start is only
        // recorded. A test can stop on it with HasFailure(), as the headset test does.
        EXPECT_NE(backendPort, 0) << backend->Log();
    } else {
        // Clients still get a well-formed address, with a real port number that nobody answers on.
        backendPort = ClosedPort();
    }
    if (withRooms) {
        rooms = std::make_unique<ChildProcess>(BLOCKTOWER_ROOMS_BINARY, std::vector<std::string>{"--listen", "127.0.0.1:0"},
                                               folder.Path() / "rooms.log");
        roomsPort = rooms->WaitForListeningPort();
        EXPECT_NE(roomsPort, 0) << rooms->Log();
    } else {
        roomsPort = ClosedPort();
    }
}

std::filesystem::path E2eWorld::TraceFile(const std::string& name) const { return folder.Path() / (name + ".jsonl"); }

std::unique_ptr<ChildProcess> E2eWorld::StartClient(const std::string& name, std::vector<std::string> extra, int port) {
    extra.insert(extra.begin(), "--headless");
    return StartWindowClient(name, std::move(extra), port);
}

std::unique_ptr<ChildProcess> E2eWorld::StartWindowClient(const std::string& name, std::vector<std::string> extra, int port) {
    // A `port` of 0 means the world's own room service; another value puts a relay or a matchmaker
    // in its place. The --config path names a file that nothing here creates.
    std::vector<std::string> args = {"--data-dir", (folder.Path() / ("data-" + name)).string(),
                                     "--trace", TraceFile(name).string(),
                                     "--serial", "e2e-" + name,
                                     "--name", name,
                                     "--ca", certs.caFile.string(),
                                     "--rooms", "127.0.0.1:" + std::to_string(port != 0 ? port : roomsPort),
                                     "--config", (folder.Path() / "no-config.json").string()};
    // The default is added only when `extra` has no --backend of its own, so the flag is not given
    // twice.
    if (std::find(extra.begin(), extra.end(), "--backend") == extra.end()) {
        args.insert(args.end(), {"--backend", "https://127.0.0.1:" + std::to_string(backendPort) + "/"});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ChildProcess>(BLOCKTOWER_CLIENT_BINARY, std::move(args), folder.Path() / (name + ".log"));
}

// The relay forwards to roomsPort and listens on a free port. That port goes out through `port`,
// ready to be passed to StartClient; it is 0 if the relay never came up, which also records a
// failure.
std::unique_ptr<ChildProcess> E2eWorld::StartRelay(const std::string& name, std::vector<std::string> flags, int& port) {
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--to", "127.0.0.1:" + std::to_string(roomsPort)};
    args.insert(args.end(), flags.begin(), flags.end());
    auto relay = std::make_unique<ChildProcess>(BLOCKTOWER_RELAY_BINARY, std::move(args), folder.Path() / (name + ".log"));
    port = relay->WaitForListeningPort();
    EXPECT_NE(port, 0) << relay->Log();
    return relay;
}

// Needs a world built with rooms, since `rooms` is null otherwise.
void E2eWorld::RestartRooms() {
    rooms->Signal(SIGKILL);
    // The old process must be gone before the new one starts, or the port would still be taken
    // when the new one binds it.
    EXPECT_TRUE(rooms->Wait(10s).has_value());
    rooms = std::make_unique<ChildProcess>(BLOCKTOWER_ROOMS_BINARY,
                                           std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(roomsPort)},
                                           folder.Path() / "rooms-restarted.log");
    // The port has to be the same as before, because running clients and relays were given it on
    // their command lines.
    EXPECT_EQ(rooms->WaitForListeningPort(), roomsPort) << rooms->Log();
}

// `done` may run many times, each time on a freshly loaded trace, so it has to bear being
// repeated.
bool E2eWorld::WaitForTrace(const std::string& name, const std::function<bool(const Trace&)>& done,
                            std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done(TraceOf(name))) return true;
        std::this_thread::sleep_for(50ms);
    }
    // One more look after the deadline catches what was written during the last sleep; with a
    // limit of 0 it is the only look.
    return done(TraceOf(name));
}

std::vector<tower::Statistic> E2eWorld::Statistics() {
    rest::RestClient client({certs.caFile.string(), ""});
    auto answer = client.GetJson<tower::StatisticResponse>("https://127.0.0.1:" + std::to_string(backendPort) + "/statistics/");
    if (!Settle(client, answer)) {
        // An unreadable backend also yields an empty list; the recorded failure tells it from a
        // backend without records.
        ADD_FAILURE() << "statistics cannot be read from the backend";
        return {};
    }
    return answer.Value()->results;
}

int E2eWorld::LevelCount() {
    rest::RestClient client({certs.caFile.string(), ""});
    auto answer = client.GetJson<tower::GameRoundResponse>("https://127.0.0.1:" + std::to_string(backendPort) +
                                                           "/gameround/?account_id=0");
    if (!Settle(client, answer)) {
        ADD_FAILURE() << "levels cannot be read from the backend";
        // -1 keeps a failed read apart from a backend that holds no levels.
        return -1;
    }
    return static_cast<int>(answer.Value()->results.size());
}

// A server that was left down adds nothing. The parentheses are needed because + binds tighter
// than ?:.
std::string E2eWorld::ServerLogs() const {
    return (backend ? "backend:\n" + backend->Log() : std::string()) + (rooms ? "rooms:\n" + rooms->Log() : std::string());
}

}  // namespace e2e
