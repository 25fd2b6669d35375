// Two real clients over spoiled links: lossy, slow and jittery paths through the impairment
// relay, and a room service that dies mid-match.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "E2eWorld.h"
#include "MatchChecks.h"

namespace e2e {
namespace {

const std::vector<std::string> MatchFlags = {"--autoplay", "--quit-after-match", "--rounds", "3",
                                             "--win-screen-timeout", "1.5"};

/// The pieces left after a removal, as a key that both peers' traces share.
std::string PiecesKey(const engine::Json& tower) {
    std::string key;
    for (const auto& [id, position] : tower["pieces"].items()) key += id + ",";
    return key;
}

/// Metres between two points written as [x, y, z].
double Distance(const engine::Json& p, const engine::Json& q) {
    return std::hypot(p[0].get<double>() - q[0].get<double>(), p[1].get<double>() - q[1].get<double>(),
                      p[2].get<double>() - q[2].get<double>());
}

/// How far the piece that moved most went from one tower snapshot to the next (metres); infinite
/// when they share no piece (a new tower).
double Creep(const engine::Json& from, const engine::Json& to) {
    double most = -1.0;
    for (const auto& [id, p] : to["pieces"].items()) {
        if (!from["pieces"].contains(id)) continue;
        most = std::max(most, Distance(p, from["pieces"][id]));
    }
    return most < 0.0 ? std::numeric_limits<double>::infinity() : most;
}

/// The master's towers that stood at a removal, keyed by the pieces left. A joiner shows the
/// master's tower a moment late, and hears of a removal later still, so the tower must stand on
/// both sides of it: up to the next removal of the round no piece went further than `creep`
/// metres (it did not fall or slump), and before it the tower had either been still for
/// `stillFor` seconds (time enough for its resting pose to reach the joiner), or leant no further
/// than `creep` since the removal before and been still for `briefly` seconds (longer than the
/// joiner's copy lags: a tall tower's top sways as a block is pulled out, and settles again).
std::map<std::string, engine::Json> StandingTowers(const Trace& master, double creep, double stillFor,
                                                   double briefly) {
    std::map<std::string, engine::Json> out;
    std::vector<engine::Json> round;
    const auto take = [&] {
        for (size_t i = 1; i + 1 < round.size(); ++i) {
            const double still = round[i]["stillFor"].get<double>();
            const bool settled = still >= stillFor || (still >= briefly && Creep(round[i - 1], round[i]) < creep);
            if (!settled || Creep(round[i], round[i + 1]) >= creep) continue;
            engine::Json tower = round[i];
            tower["creepBefore"] = Creep(round[i - 1], round[i]);
            tower["creepAfter"] = Creep(round[i], round[i + 1]);
            out[PiecesKey(round[i])] = std::move(tower);
        }
        round.clear();
    };
    for (const auto& line : master.lines) {
        const std::string event = line.value("event", "");
        if (event == "state") take();
        if (event == "removal" && line.contains("tower")) round.push_back(line["tower"]);
    }
    take();
    return out;
}

/// Every piece of every tower that stood on the master lies within `tolerance` metres of where the
/// joiner showed it at the same removal. Returns how many towers were compared.
int ExpectStandingTowersAgree(const Trace& master, const Trace& joiner, double tolerance) {
    constexpr double kStandingCreep = 0.005;  // metres between removals
    constexpr double kStillFor = 2.0;         // seconds: a resting pose resent a few times over 30 % loss
    constexpr double kStillBriefly = 0.5;     // seconds: the joiner's delay, and a lost pose or two
    const auto standing = StandingTowers(master, kStandingCreep, kStillFor, kStillBriefly);
    int compared = 0;
    for (const auto& removal : joiner.Events("removal")) {
        const auto it = standing.find(PiecesKey(removal["tower"]));
        if (it == standing.end()) continue;
        ++compared;
        for (const auto& [id, p] : removal["tower"]["pieces"].items()) {
            EXPECT_LT(Distance(p, it->second["pieces"][id]), tolerance)
                << "piece " << id << " at the joiner's removal at t = " << removal["t"]
                << "; the master's tower was still for " << it->second["stillFor"] << " s, its pieces moved up to "
                << it->second["creepBefore"] << " m before and " << it->second["creepAfter"] << " m after";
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
        // Levels 5, 22 and 6, towers of 10 to 14 layers, and players who look for a second and a
        // half before they take a block, as people do: the tower has settled by then, so most
        // removals leave a standing tower to compare.
        const std::vector<std::string> flags = With(MatchFlags, {"--autoplay-think", "1.5"});
        auto host = world.StartClient("host", With(flags, {"--autoplay-seed", "321"}), hostPort);
        ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 60s)) << world.TraceOf("host").Dump();
        auto guest = world.StartClient("guest", With(flags, {"--join"}), guestPort);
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
        // Towers that stood still long enough to compare: 7 to 17 a match.
        EXPECT_GE(ExpectStandingTowersAgree(hostTrace, guestTrace, 0.010), 1) << guestTrace.Dump();
        const auto statistics = world.Statistics();
        EXPECT_EQ(statistics.size(), 2u) << "a record for each player";
        ExpectEveryMatchCountedOnce(statistics, {&hostTrace, &guestTrace});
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
    const auto statistics = world.Statistics();
    EXPECT_EQ(statistics.size(), 2u) << "a record for each player";
    ExpectEveryMatchCountedOnce(statistics, {&hostTrace, &guestTrace});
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
    // No match finished, so none counts.
    ExpectEveryMatchCountedOnce(world.Statistics(), {});
}

}  // namespace
}  // namespace e2e
