// Two real clients over spoiled links: lossy, slow and jittery paths through the impairment
// relay, and a room service that dies mid-match.

#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <map>

#include "E2eWorld.h"
#include "MatchChecks.h"

namespace e2e {
namespace {

const std::vector<std::string> MatchFlags = {"--autoplay", "--quit-after-match", "--rounds", "3",
                                             "--win-screen-timeout", "1.5"};

/// Tower snapshots of a trace by the set of pieces left (a removal of one round's tower).
std::map<std::string, engine::Json> TowersByPieces(const Trace& trace) {
    std::map<std::string, engine::Json> out;
    for (const auto& removal : trace.Events("removal")) {
        if (!removal.contains("tower")) continue;
        std::string key;
        for (const auto& [id, position] : removal["tower"]["pieces"].items()) key += id + ",";
        out[key] = removal["tower"];
    }
    return out;
}

/// Every standing tower that both peers saw at the same removal: the joiner's pieces lie within
/// `tolerance` metres of the master's. Returns how many towers were compared.
int ExpectTowersAgree(const Trace& master, const Trace& joiner, double tolerance) {
    const auto masterTowers = TowersByPieces(master);
    int compared = 0;
    for (const auto& [key, tower] : TowersByPieces(joiner)) {
        const auto it = masterTowers.find(key);
        // Standing: neither peer saw a piece move for a quarter of a second.
        if (it == masterTowers.end() || it->second["stillFor"].get<double>() < 0.25 || tower["stillFor"].get<double>() < 0.25) {
            continue;
        }
        ++compared;
        for (const auto& [id, p] : tower["pieces"].items()) {
            const auto& q = it->second["pieces"][id];
            const double d = std::hypot(p[0].get<double>() - q[0].get<double>(), p[1].get<double>() - q[1].get<double>(),
                                        p[2].get<double>() - q[2].get<double>());
            EXPECT_LT(d, tolerance) << "piece " << id << " of tower " << key;
        }
    }
    return compared;
}

struct Path {
    const char* name;
    std::vector<std::string> relayFlags;
};

TEST(SpoiledLinks, TwoPlayersFinishTheMatchAndAgreeOverLossySlowPaths) {
    const Path paths[] = {
        {"10 % loss, 100 +- 30 ms", {"--loss", "0.1", "--delay-ms", "100", "--jitter-ms", "30", "--seed", "7"}},
        {"30 % loss, 100 +- 30 ms, duplicates, reordering",
         {"--loss", "0.3", "--delay-ms", "100", "--jitter-ms", "30", "--duplicate", "0.02", "--reorder", "0.05", "--seed", "11"}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        E2eWorld world;
        ASSERT_NE(world.roomsPort, 0) << world.ServerLogs();
        int hostPort = 0;
        int guestPort = 0;
        auto hostRelay = world.StartRelay("host-relay", path.relayFlags, hostPort);
        auto guestRelay = world.StartRelay("guest-relay", path.relayFlags, guestPort);
        auto host = world.StartClient("host", MatchFlags, hostPort);
        ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 60s)) << world.TraceOf("host").Dump();
        auto guest = world.StartClient("guest", With(MatchFlags, {"--join"}), guestPort);
        const auto hostCode = host->Wait(180s);
        const auto guestCode = guest->Wait(30s);
        const Trace hostTrace = world.TraceOf("host");
        const Trace guestTrace = world.TraceOf("guest");
        ASSERT_EQ(hostCode, 0) << hostTrace.Dump() << host->Log();
        ASSERT_EQ(guestCode, 0) << guestTrace.Dump() << guest->Log();

        // A guest that joins as the robot's round ends sees that round too, before the restart.
        const std::vector<std::string> guestWinners = Last(RoundWinners(guestTrace), 3);
        ASSERT_EQ(guestWinners.size(), 3u) << guestTrace.Dump();
        EXPECT_EQ(Last(RoundWinners(hostTrace), 3), guestWinners) << hostTrace.Dump();
        ASSERT_EQ(hostTrace.Events("match").size(), 1u);
        ASSERT_EQ(guestTrace.Events("match").size(), 1u);
        EXPECT_EQ(hostTrace.Events("match")[0]["winner"], guestTrace.Events("match")[0]["winner"]);
        ExpectTowersAgree(hostTrace, guestTrace, 0.010);
        EXPECT_EQ(world.Statistics().size(), 2u) << "each player's match reached the backend once";
    }
}

TEST(SpoiledLinks, APlayerCutOffForFiveSecondsRejoinsAndTheMatchCompletes) {
    E2eWorld world;
    ASSERT_NE(world.roomsPort, 0) << world.ServerLogs();
    int guestPort = 0;
    auto guestRelay = world.StartRelay("guest-relay", {"--blackhole-ms", "5000"}, guestPort);
    auto host = world.StartClient("host", MatchFlags);
    ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 30s));
    auto guest = world.StartClient("guest", With(MatchFlags, {"--join"}), guestPort);
    ASSERT_TRUE(world.WaitForTrace("guest", [](const Trace& t) { return !t.Events("removal").empty(); }, 60s))
        << world.TraceOf("guest").Dump();
    guestRelay->Signal(SIGUSR1);
    const auto hostCode = host->Wait(180s);
    const auto guestCode = guest->Wait(30s);
    const Trace hostTrace = world.TraceOf("host");
    const Trace guestTrace = world.TraceOf("guest");
    ASSERT_EQ(hostCode, 0) << hostTrace.Dump();
    ASSERT_EQ(guestCode, 0) << guestTrace.Dump() << guest->Log();
    EXPECT_TRUE(guest->Log().find("Trying to rejoin game...") != std::string::npos) << guest->Log();
    EXPECT_TRUE(guestTrace.ShowsText("Reconnecting")) << guestTrace.Dump();
    EXPECT_TRUE(hostTrace.ShowsText("Waiting for the other player")) << hostTrace.Dump();
    bool guestPlayed = false;
    for (const auto& line : hostTrace.lines) {
        if (line.value("event", "") == "removal" && line["by"] == 2) guestPlayed = true;
        if (guestPlayed && line.value("event", "") == "turn") {
            EXPECT_NE(line["player"], "Robot") << "the seat waited: no robot took over\n" << hostTrace.Dump();
        }
    }
    ASSERT_EQ(hostTrace.Events("match").size(), 1u);
    ASSERT_EQ(guestTrace.Events("match").size(), 1u);
    EXPECT_EQ(hostTrace.Events("match")[0]["winner"], guestTrace.Events("match")[0]["winner"]);
    EXPECT_EQ(world.Statistics().size(), 2u) << "each player's match reached the backend once";
}

bool BackInTheMenuWithAPopup(const Trace& trace, double after) {
    const auto states = trace.Events("state");
    if (states.empty() || states.back()["state"] != "MainMenuGameState" || states.back()["t"].get<double>() < after) {
        return false;
    }
    return trace.ShowsText("couldn't get you back");
}

TEST(SpoiledLinks, RoomServiceKilledMidMatchSendsBothPlayersBackToTheMenu) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    auto host = world.StartClient("host", MatchFlags);
    ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 30s));
    auto guest = world.StartClient("guest", With(MatchFlags, {"--join"}));
    ASSERT_TRUE(world.WaitForTrace("guest", [](const Trace& t) { return !t.Events("removal").empty(); }, 60s))
        << world.TraceOf("guest").Dump();
    const double hostKilledAt = world.TraceOf("host").lines.back()["t"].get<double>();
    const double guestKilledAt = world.TraceOf("guest").lines.back()["t"].get<double>();
    world.RestartRooms();
    EXPECT_TRUE(world.WaitForTrace("host", [&](const Trace& t) { return BackInTheMenuWithAPopup(t, hostKilledAt); }, 30s))
        << world.TraceOf("host").Dump();
    EXPECT_TRUE(world.WaitForTrace("guest", [&](const Trace& t) { return BackInTheMenuWithAPopup(t, guestKilledAt); }, 30s))
        << world.TraceOf("guest").Dump();
    // The bots give up once their game is back in the menu (exit 3): an orderly exit, no crash.
    EXPECT_EQ(host->Wait(10s), 3) << host->Log();
    EXPECT_EQ(guest->Wait(10s), 3) << guest->Log();
}

}  // namespace
}  // namespace e2e
