// Real game clients through the matchmaker in front of three room servers listed in a real
// Redis: two players matched on one server; that server killed mid-match sends them back to the
// menu with the room service's failure popup, and a new game goes to a live server.

#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <thread>

#include "E2eWorld.h"
#include "MatchChecks.h"
#include "RedisServer.h"

namespace e2e {
namespace {

// Shared by the three clients below. The guest gets a copy with --join added; the host and the
// late client start without that flag.
const std::vector<std::string> MatchFlags = {"--autoplay", "--quit-after-match", "--rounds", "5",
                                             "--win-screen-timeout", "1.5"};

bool BackInTheMenuWithAPopup(const Trace& trace, double after) {
    const auto states = trace.Events("state");
    if (states.empty() || states.back()["state"] != "MainMenuGameState" || states.back()["t"].get<double>() < after) {
        return false;
    }
    // The text is searched in the whole trace; only the state check above ties the answer to the
    // moment of the kill.
    return trace.ShowsText("couldn't get you back");
}

/// The room server a client was sent to, from its log; 0 before it was sent on.
int SentTo(const ChildProcess& client) {
    static const std::regex sent("the matchmaker sends us to 127\\.0\\.0\\.1:([0-9]+)");
    const std::string log = client.Log();
    int port = 0;
    // Runs through every match and keeps the last one, so a client that was sent on twice reports
    // its newest server.
    for (auto it = std::sregex_iterator(log.begin(), log.end(), sent); it != std::sregex_iterator(); ++it) {
        port = std::stoi((*it)[1]);
    }
    return port;
}

TEST(Cluster, TwoPlayersThroughTheMatchmakerGoBackToTheMenuWhenTheirServerDies) {
    // The world runs a backend but no room service of its own, so the clients reach a room only
    // through the matchmaker's port handed to StartClient.
    E2eWorld world(true, false);
    test_support::RedisServer redis;
    ASSERT_FALSE(redis.Url().empty()) << redis.Log();
    std::map<int, std::unique_ptr<ChildProcess>> servers;  // by port
    for (int i = 0; i < 3; ++i) {
        auto server = std::make_unique<ChildProcess>(
            BLOCKTOWER_ROOMS_BINARY, std::vector<std::string>{"--listen", "127.0.0.1:0", "--registry", redis.Url()},
            world.folder.Path() / ("rooms" + std::to_string(i) + ".log"));
        // The servers listen on port 0 and get a free port from the system, so the real one has to
        // be read back before it can serve as the map key.
        const int port = server->WaitForListeningPort();
        ASSERT_NE(port, 0) << server->Log();
        servers[port] = std::move(server);
    }
    ChildProcess matchmaker(BLOCKTOWER_ROOMS_BINARY,
                            {"--listen", "127.0.0.1:0", "--registry", redis.Url(), "--matchmaker"},
                            world.folder.Path() / "matchmaker.log");
    const int matchmakerPort = matchmaker.WaitForListeningPort();
    ASSERT_NE(matchmakerPort, 0) << matchmaker.Log();
    // A matchmaker that already listens may not have seen all three registrations yet. The loop
    // just ends after ten seconds, and the assertion after it decides.
    for (auto end = std::chrono::steady_clock::now() + 10s;
         matchmaker.Log().find("Matchmaker: 3 room servers") == std::string::npos && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(matchmaker.Log().find("Matchmaker: 3 room servers"), std::string::npos) << matchmaker.Log();

    auto host = world.StartClient("host", MatchFlags, matchmakerPort);
    ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 30s)) << world.TraceOf("host").Dump();
    auto joiner = MatchFlags;
    joiner.push_back("--join");
    auto guest = world.StartClient("guest", joiner, matchmakerPort);
    // A removal by number 2 shows that blocks are being taken in a running match, so the kill
    // further down lands in the middle of play.
    ASSERT_TRUE(world.WaitForTrace("guest", [](const Trace& t) {
        for (const auto& removal : t.Events("removal")) {
            if (removal["by"] == 2) return true;
        }
        return false;
    }, 60s)) << world.TraceOf("guest").Dump() << matchmaker.Log();
    const int victim = SentTo(*host);
    ASSERT_EQ(SentTo(*guest), victim) << "matched on one server";
    // operator[] would insert a null pointer for an unknown port, and the Signal call would
    // dereference it. A 0 from SentTo, for clients never sent on, stops here too.
    ASSERT_EQ(servers.count(victim), 1u);

    // Each client is measured against the last stamp of its own trace, so the two traces need not
    // count from the same zero. Both are read before the signal, so a return to the menu caused by
    // it is not stamped earlier.
    const double hostKilledAt = world.TraceOf("host").lines.back()["t"].get<double>();
    const double guestKilledAt = world.TraceOf("guest").lines.back()["t"].get<double>();
    servers[victim]->Signal(SIGKILL);
    EXPECT_TRUE(world.WaitForTrace("host", [&](const Trace& t) { return BackInTheMenuWithAPopup(t, hostKilledAt); }, 30s))
        << world.TraceOf("host").Dump();
    EXPECT_TRUE(world.WaitForTrace("guest", [&](const Trace& t) { return BackInTheMenuWithAPopup(t, guestKilledAt); }, 30s))
        << world.TraceOf("guest").Dump();
    // Both clients have to exit by themselves with 3 here; the headset test expects 0 after a
    // match played to its end.
    EXPECT_EQ(host->Wait(10s), 3) << host->Log();
    EXPECT_EQ(guest->Wait(10s), 3) << guest->Log();

    // Nobody is sent to the dead server once it has dropped out of the registry.
    for (auto end = std::chrono::steady_clock::now() + 10s;
         matchmaker.Log().find("Matchmaker: 2 room servers") == std::string::npos && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(matchmaker.Log().find("Matchmaker: 2 room servers"), std::string::npos) << matchmaker.Log();
    auto late = world.StartClient("late", MatchFlags, matchmakerPort);
    ASSERT_TRUE(world.WaitForTrace("late", IsPlaying, 30s)) << world.TraceOf("late").Dump();
    // A client that was never sent on gives 0, which also differs from the victim, so the next
    // check alone would pass for it.
    EXPECT_NE(SentTo(*late), 0);
    EXPECT_NE(SentTo(*late), victim);
}

}  // namespace
}  // namespace e2e
