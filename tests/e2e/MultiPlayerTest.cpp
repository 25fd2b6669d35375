// Two real clients in one room by random matchmaking; one leaving politely, one killed.

#include <gtest/gtest.h>
#include <signal.h>

#include <iostream>

#include "E2eWorld.h"
#include "HostilePeers.h"
#include "MatchChecks.h"

namespace e2e {
namespace {

// The 3 rounds here must agree with the 3 passed to ExpectMatchResultFromRounds and Last below.
const std::vector<std::string> MatchFlags = {"--autoplay", "--quit-after-match", "--rounds", "3",
                                             "--win-screen-timeout", "2"};

TEST(TwoPlayers, JoinerByMatchmakingRestartsTheMatchAndBothAgreeOnEveryResult) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    const std::vector<std::string> flags = With(MatchFlags, {"--language", "English"});
    auto host = world.StartClient("host", flags);
    ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 30s)) << world.TraceOf("host").Dump();
    auto guest = world.StartClient("guest", With(flags, {"--join"}));
    const auto hostCode = host->Wait(150s);
    const auto guestCode = guest->Wait(30s);
    const Trace hostTrace = world.TraceOf("host");
    const Trace guestTrace = world.TraceOf("guest");
    ASSERT_EQ(hostCode, 0) << hostTrace.Dump();
    ASSERT_EQ(guestCode, 0) << guestTrace.Dump();

    // The guest saw only the restarted match: three rounds between actors 1 and 2, no robot.
    const std::vector<std::string> guestWinners = RoundWinners(guestTrace);
    ASSERT_EQ(guestWinners.size(), 3u) << guestTrace.Dump();
    for (const std::string& winner : guestWinners) EXPECT_TRUE(winner == "1" || winner == "2") << winner;
    EXPECT_EQ(Last(RoundWinners(hostTrace), 3), guestWinners) << hostTrace.Dump();
    EXPECT_FALSE(guestTrace.Has("turn", "player", "Robot"));
    // Once the guest is in, the host's turns alternate between the two players only.
    EXPECT_TRUE(hostTrace.Events("turn").back()["player"].is_number());
    // Each one's banner names the other (by its account's name, the serial here) on the other's
    // turns: the join goes before the account arrives, whose name follows it.
    EXPECT_TRUE(hostTrace.Has("banner", "text", "e2e-guest's turn")) << hostTrace.Dump();
    EXPECT_TRUE(guestTrace.Has("banner", "text", "e2e-host's turn")) << guestTrace.Dump();
    EXPECT_TRUE(guestTrace.Has("banner", "text", "Your turn"));
    EXPECT_FALSE(guestTrace.Has("banner", "text", "The robot's turn"));

    // The master decides each round; the guest agrees on every winner (above). The guest's own
    // turns and removals are not the judge: it sees the tower late, and a block it takes while the
    // master's target is already landing reaches the master after the round is over.
    ExpectRoundsFollowTheTurns(hostTrace, true);
    ExpectMatchResultFromRounds(hostTrace, 3);
    ExpectMatchResultFromRounds(guestTrace, 3);
    EXPECT_EQ(hostTrace.Events("match").at(0)["winner"], guestTrace.Events("match").at(0)["winner"]);

    const auto statistics = world.Statistics();
    ASSERT_EQ(statistics.size(), 2u) << host->Log() << guest->Log() << world.ServerLogs();
    ExpectEveryMatchCountedOnce(statistics, {&hostTrace, &guestTrace});
    EXPECT_GT(statistics[0].total_count + statistics[1].total_count, 0);
}

TEST(TwoPlayers, TheJoinerFindsTheHostPastPreMadeRoomsWhileSpamIsRefused) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    HostilePeers hostile(static_cast<std::uint16_t>(world.roomsPort), "1.0");
    ASSERT_TRUE(hostile.MakeEmptyRooms(3)) << world.ServerLogs();
    auto host = world.StartClient("host", MatchFlags);
    ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 30s)) << world.TraceOf("host").Dump();
    hostile.StartSpam();
    auto guest = world.StartClient("guest", With(MatchFlags, {"--join"}));
    const auto hostCode = host->Wait(150s);
    const auto guestCode = guest->Wait(30s);
    const Trace hostTrace = world.TraceOf("host");
    const Trace guestTrace = world.TraceOf("guest");
    ASSERT_EQ(hostCode, 0) << hostTrace.Dump();
    ASSERT_EQ(guestCode, 0) << guestTrace.Dump();

    // Seated with the host, not alone in a pre-made room: a two-player match, no robot.
    const std::vector<std::string> guestWinners = RoundWinners(guestTrace);
    ASSERT_EQ(guestWinners.size(), 3u) << guestTrace.Dump();
    for (const std::string& winner : guestWinners) EXPECT_TRUE(winner == "1" || winner == "2") << winner;
    EXPECT_FALSE(guestTrace.Has("turn", "player", "Robot"));
    EXPECT_EQ(Last(RoundWinners(hostTrace), 3), guestWinners);
    EXPECT_EQ(hostTrace.Events("match").at(0)["winner"], guestTrace.Events("match").at(0)["winner"]);

    const std::string log = world.rooms->Log();
    EXPECT_LE(hostile.Connected(), 32) << "connections per address";
    EXPECT_NE(log.find("refused a connection from 127.0.0.2"), std::string::npos) << log;
    EXPECT_NE(log.find("too many rooms from one connection"), std::string::npos) << log;
}

/// A robot turn after the guest's last removal.
bool RobotPlaysAfterTheGuest(const Trace& trace) {
    bool guestSeen = false;
    bool robotAfter = false;
    for (const auto& line : trace.lines) {
        // Actor 2 is the guest, the second to enter the room.
        if (line.value("event", "") == "removal" && line["by"] == 2) {
            guestSeen = true;
            // Each further guest removal starts the search over, so a robot turn between two guest
            // removals does not count.
            robotAfter = false;
        }
        if (guestSeen && line.value("event", "") == "turn" && line["player"] == "Robot") robotAfter = true;
    }
    return robotAfter;
}

// One way for the guest to go, and whether the host is expected to show a popup about it.
struct Departure {
    const char* name;
    int signal;
    bool offlinePopup;  ///< the room says at once that the player left
};

TEST(TwoPlayers, WhenTheOtherPlayerGoesTheMatchGoesOnAgainstTheRobot) {
    const Departure cases[] = {{"leaves", SIGTERM, true}, {"is killed", SIGKILL, false}};
    for (const Departure& c : cases) {
        SCOPED_TRACE(std::string("the guest ") + c.name);
        E2eWorld world;
        ASSERT_FALSE(HasFailure()) << world.ServerLogs();
        auto host = world.StartClient("host", MatchFlags);
        ASSERT_TRUE(world.WaitForTrace("host", IsPlaying, 30s));
        auto guest = world.StartClient("guest", With(MatchFlags, {"--join"}));
        // Mid-match: the guest has removed a block of the restarted match.
        ASSERT_TRUE(world.WaitForTrace("guest", [](const Trace& t) {
            for (const auto& removal : t.Events("removal")) {
                if (removal["by"] == 2) return true;
            }
            return false;
        }, 60s)) << world.TraceOf("guest").Dump();
        guest->Signal(c.signal);
        ASSERT_TRUE(guest->Wait(10s).has_value());

        const auto code = host->Wait(150s);
        const Trace trace = world.TraceOf("host");
        ASSERT_EQ(code, 0) << trace.Dump();
        if (c.offlinePopup) {
            EXPECT_TRUE(trace.ShowsText("has left")) << trace.Dump();
        }
        EXPECT_TRUE(RobotPlaysAfterTheGuest(trace)) << trace.Dump();
        EXPECT_EQ(SettledStates(trace).back(), "FinishedGameState");
        ExpectRoundsFollowTheTurns(trace, true);
        if (HasFailure()) std::cerr << trace.Dump();
    }
}

}  // namespace
}  // namespace e2e
