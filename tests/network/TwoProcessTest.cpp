// Two game clients in separate processes play a two-player round through a real room server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/engine/math/Vector3.h"
#include "platform/rooms/Server.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Trace {
    std::vector<std::string> states;
    std::vector<int> turns;
    std::map<int, engine::Vector3> poses;
    bool done = false;
};

// Called repeatedly while a peer is still writing. A file that does not exist yet gives an empty
// trace, and unknown words such as "timeout" are skipped, which leaves done false.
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
            t.poses[view] = p;
        } else if (kind == "done") {
            t.done = true;
        }
    }
    return t;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += i + " ";
    return out;
}

// Looks for the sequence in order but allows other states in between: A, X, B contains A, B, while
// B, A does not. Each state advances the search by one place at most, so a name listed twice must
// occur twice.
bool Contains(const std::vector<std::string>& states, const std::vector<std::string>& sequence) {
    size_t next = 0;
    for (const auto& s : states) {
        if (next < sequence.size() && s == sequence[next]) ++next;
    }
    return next == sequence.size();
}

TEST(TwoProcesses, TheJoinerSeesTheTowerFollowsTheStatesAndTheTurnAlternates) {
    rooms::Server server;
    // Port 0 lets the system pick a free port, which is read back below and handed to both peers.
    ASSERT_TRUE(server.Listen("127.0.0.1", 0));
    // The process id keeps test runs that overlap in separate directories.
    const auto dir = std::filesystem::temp_directory_path() / ("tower-peers-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string port = std::to_string(server.Port());
    auto peer = [&](const char* role) {
        return std::make_unique<test_support::ChildProcess>(
            GAME_PEER_PATH, std::vector<std::string>{"127.0.0.1", port, role, (dir / (std::string(role) + ".txt")).string()},
            dir / (std::string(role) + ".log"));
    };
    std::vector<std::unique_ptr<test_support::ChildProcess>> peers;
    peers.push_back(peer("master"));

    const auto deadline = Clock::now() + std::chrono::seconds(90);
    int exited = 0;
    int failures = 0;
    while (exited < 2 && Clock::now() < deadline) {
        // The server runs in this thread, so the peers can talk only while the loop turns; nothing
        // in it may block for long.
        server.Service(2);
        if (peers.size() == 1) {
            const Trace master = ReadTrace(dir / "master.txt");
            // The joiner starts only once the master's latest state is play, so it enters a round
            // that is already under way.
            if (!master.states.empty() && master.states.back() == "PlayingGameState") peers.push_back(peer("joiner"));
        }
        // Counted afresh on each pass, because every child is asked again; a running total would
        // count the first one to exit over and over.
        exited = 0;
        failures = 0;
        for (const auto& child : peers) {
            if (const auto code = child->Wait(std::chrono::milliseconds(0))) {
                ++exited;
                failures += *code != 0;
            }
        }
    }
    // Must stop the test here: with fewer than two exits the second peer may never have been
    // started, and peers[1] is read next.
    ASSERT_EQ(exited, 2) << "both peers finish";
    EXPECT_EQ(failures, 0) << peers[0]->Log() << peers[1]->Log();

    const Trace master = ReadTrace(dir / "master.txt");
    const Trace joiner = ReadTrace(dir / "joiner.txt");
    EXPECT_TRUE(master.done && joiner.done);
    const std::vector<std::string> match{"ConnectingGameState", "PlayingGameState", "ScoringGameState",
                                         "PlayingGameState"};
    EXPECT_TRUE(Contains(master.states, match)) << Joined(master.states);
    EXPECT_TRUE(Contains(joiner.states, match)) << Joined(joiner.states);
    // Turns become strings so that Contains can check them too; other turns may lie in between.
    EXPECT_TRUE(Contains([&] {
        std::vector<std::string> t;
        for (int a : joiner.turns) t.push_back(std::to_string(a));
        return t;
    }(), {"2", "1"})) << "the master's removal gives the turn to actor 2, the joiner's back to actor 1";
    ASSERT_GE(joiner.poses.size(), 9u);
    int compared = 0;
    for (const auto& [view, position] : joiner.poses) {
        const auto it = master.poses.find(view);
        if (it == master.poses.end()) continue;
        // Views known to one side only are skipped, so the minimum of nine below keeps the test
        // from passing with nothing compared.
        ++compared;
        EXPECT_LT(engine::Vector3::Distance(position, it->second), 0.01f) << "view " << view;
    }
    EXPECT_GE(compared, 9);
    std::filesystem::remove_all(dir);
}

}  // namespace
