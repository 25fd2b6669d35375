// A whole match against the robot: a headless bot client with the real backend and room service.

#include <gtest/gtest.h>

#include "E2eWorld.h"
#include "MatchChecks.h"

namespace e2e {
namespace {

TEST(SinglePlayer, AutoplayMatchOfFiveRoundsReachesTheEndAndIsCountedOnTheBackend) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    auto client = world.StartClient("solo", {"--autoplay", "--quit-after-match", "--pace", "fast", "--rounds", "5"});
    const auto code = client->Wait(90s);
    const Trace trace = world.TraceOf("solo");
    ASSERT_TRUE(code.has_value()) << "still running\n" << trace.Dump();
    ASSERT_EQ(*code, 0) << client->Log();

    EXPECT_EQ(SettledStates(trace), WholeMatchStates(5)) << trace.Dump();

    const std::vector<std::string> winners = RoundWinners(trace);
    ASSERT_EQ(winners.size(), 5u) << trace.Dump();
    for (const std::string& winner : winners) EXPECT_TRUE(winner == "Robot" || winner == "1") << winner;
    EXPECT_FALSE(trace.Events("removal").empty());
    EXPECT_FALSE(trace.Events("autoplay").empty());
    ExpectRoundsFollowTheTurns(trace);
    ExpectMatchResultFromRounds(trace, 5);

    const auto written = trace.Events("statistics");
    ASSERT_EQ(written.size(), 1u) << trace.Dump();
    EXPECT_EQ(written[0].value("status", 0), 200);
    EXPECT_FALSE(trace.Events("request").empty());
    // A fresh backend: the account's record starts at zero, so it now holds this match's points.
    const auto match = trace.Events("match").front();
    const auto statistics = world.Statistics();
    ASSERT_EQ(statistics.size(), 1u) << client->Log() << world.ServerLogs();
    EXPECT_EQ(statistics[0].total_count, match["roundPoint"].get<int>());
    EXPECT_EQ(statistics[0].total_success, match["roundScore"].get<int>());
}

}  // namespace
}  // namespace e2e
