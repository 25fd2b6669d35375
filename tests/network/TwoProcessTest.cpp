// Two game clients in separate processes play a two-player round through a real room server.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/math/Vector3.h"
#include "platform/rooms/Server.h"

// POSIX leaves this declaration to the program. Spawn passes it on, so the clients inherit the
// environment of the test.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What one client has reported so far. States and turns keep their order and repeats, while poses
// holds one entry per view.
struct Trace {
    std::vector<std::string> states;
    std::vector<int> turns;
    std::map<int, engine::Vector3> poses;
    bool done = false;
};

// Parses the file from the start on each call, so it can be polled while a client is still
// writing. A file that does not exist yet yields an empty Trace, and lines of an unknown kind are
// skipped.
Trace ReadTrace(const std::filesystem::path& file) {
    Trace t;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "state") {
            std::string name;
            words >> name;
            t.states.push_back(name);
        } else if (kind == "turn") {
            int actor = 0;
            words >> actor;
            t.turns.push_back(actor);
        } else if (kind == "pose") {
            int view = 0;
            engine::Vector3 p;
            words >> view >> p.x >> p.y >> p.z;
            // A later pose of the same view replaces the earlier one, so the map ends with the
            // last reported positions.
            t.poses[view] = p;
        } else if (kind == "done") {
            t.done = true;
        }
    }
    return t;
}

// The first argument is the path of the program, used without a PATH search. Returns -1 when the
// process cannot be started.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Ends leftover clients when the test leaves early, since a failed ASSERT returns from the test
// body but still runs destructors.
class Processes {
public:
    ~Processes() {
        for (pid_t pid : pids) {
            // With WNOHANG, waitpid returns 0 while the child is running. The check for a positive
            // pid matters because waitpid gives 0 and -1 a wider meaning than one child.
            if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                // A killed child stays a zombie until it is waited for.
                waitpid(pid, nullptr, 0);
            }
        }
    }
    std::vector<pid_t> pids;
};

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += i + " ";
    return out;
}

// Looks for the sequence in order but allows other entries between its items. With states A, B, C
// and the sequence A, C, next goes 0, 1, 1, 2 and the result is true.
bool Contains(const std::vector<std::string>& states, const std::vector<std::string>& sequence) {
    size_t next = 0;
    for (const auto& s : states) {
        if (next < sequence.size() && s == sequence[next]) ++next;
    }
    return next == sequence.size();
}

TEST(TwoProcesses, TheJoinerSeesTheTowerFollowsTheStatesAndTheTurnAlternates) {
    rooms::Server server;
    // Port 0 asks the system for a free port, which is read back through Port() for the clients.
    ASSERT_TRUE(server.Listen("127.0.0.1", 0));
    const auto dir = std::filesystem::temp_directory_path() / ("tower-peers-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string port = std::to_string(server.Port());
    Processes processes;
    processes.pids.push_back(Spawn({GAME_PEER_PATH, "127.0.0.1", port, "master", (dir / "master.txt").string()}));
    ASSERT_GT(processes.pids.back(), 0);

    const auto deadline = Clock::now() + std::chrono::seconds(90);
    bool joinerStarted = false;
    int exited = 0;
    int failures = 0;
    while (exited < 2 && Clock::now() < deadline) {
        server.Service(2);
        if (!joinerStarted) {
            const Trace master = ReadTrace(dir / "master.txt");
            // The joiner starts once the latest state of the master is PlayingGameState, so it
            // enters a round already under way.
            if (!master.states.empty() && master.states.back() == "PlayingGameState") {
                // This push_back may move the vector's storage, so it stays outside the loop
                // below, which holds references into it.
                processes.pids.push_back(Spawn({GAME_PEER_PATH, "127.0.0.1", port, "joiner", (dir / "joiner.txt").string()}));
                joinerStarted = true;
            }
        }
        for (pid_t& pid : processes.pids) {
            int status = 0;
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                ++exited;
                // Adds 1 for a non-zero exit code and also for death by a signal.
                failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                // Writes through the reference, so neither this loop nor the destructor waits for
                // a reaped pid again.
                pid = 0;
            }
        }
    }
    ASSERT_EQ(exited, 2) << "both peers finish";
    EXPECT_EQ(failures, 0);

    const Trace master = ReadTrace(dir / "master.txt");
    const Trace joiner = ReadTrace(dir / "joiner.txt");
    EXPECT_TRUE(master.done && joiner.done);
    // The second PlayingGameState demands that play resumes after scoring.
    const std::vector<std::string> match{"ConnectingGameState", "PlayingGameState", "ScoringGameState",
                                         "PlayingGameState"};
    EXPECT_TRUE(Contains(master.states, match)) << Joined(master.states);
    EXPECT_TRUE(Contains(joiner.states, match)) << Joined(joiner.states);
    // Turns become text so that Contains can check them. Turns 1, 2, 1 pass: the first 1 is
    // skipped, then 2 and 1 match.
    EXPECT_TRUE(Contains([&] {
        std::vector<std::string> t;
        for (int a : joiner.turns) t.push_back(std::to_string(a));
        return t;
    }(), {"2", "1"})) << "the master's removal gives the turn to actor 2, the joiner's back to actor 1";
    ASSERT_GE(joiner.poses.size(), 9u);
    int compared = 0;
    for (const auto& [view, position] : joiner.poses) {
        const auto it = master.poses.find(view);
        // Views known to one side are skipped, so the count below keeps the test from passing
        // without enough shared views.
        if (it == master.poses.end()) continue;
        ++compared;
        EXPECT_LT(engine::Vector3::Distance(position, it->second), 0.01f) << "view " << view;
    }
    EXPECT_GE(compared, 9);
    std::filesystem::remove_all(dir);
}

}  // namespace
