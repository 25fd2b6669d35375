// A whole match played with the simulated headset's right hand alone: the fingertip pokes the
// menu and level controls, the wand in the hand touches blocks; real backend and room service.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "E2eWorld.h"
#include "MatchChecks.h"

namespace e2e {
namespace {

TEST(HeadsetBot, PlaysAMatchWithTheSimulatedHandsFromTheMenuToTheResult) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    auto client = world.StartClient(
        "headset", {"--vr-sim", "--autoplay", "--quit-after-match", "--pace", "fast", "--rounds", "5", "--countdown", "30"});
    const auto code = client->Wait(120s);
    const Trace trace = world.TraceOf("headset");
    ASSERT_TRUE(code.has_value()) << "still running\n" << trace.Dump();
    ASSERT_EQ(*code, 0) << trace.Dump() << client->Log();

    // The menu by fingertip: New Match, a level slot for each round (four on the first page, Next,
    // one more), Start.
    std::vector<std::string> pressed;
    for (const auto& press : trace.Events("press")) {
        EXPECT_EQ(press["hand"], "right") << press.dump();
        pressed.push_back(press["id"].get<std::string>());
    }
    ASSERT_GE(pressed.size(), 5u) << trace.Dump();
    EXPECT_EQ(pressed.front(), "NewMatch");
    const auto start = std::find(pressed.begin(), pressed.end(), "Start");
    ASSERT_NE(start, pressed.end()) << trace.Dump();
    std::set<std::string> slots;
    for (auto it = pressed.begin(); it != start; ++it) {
        if (it->starts_with("Slot")) slots.insert(*it);
    }
    EXPECT_EQ(std::count_if(pressed.begin(), start, [](const std::string& id) { return id.starts_with("Slot"); }), 5)
        << "one poke a level, none undone by a second: " << trace.Dump();
    EXPECT_EQ(slots.size(), 4u) << "the fifth is slot 0 of the next page";
    EXPECT_EQ(std::count(pressed.begin(), start, "Next"), 1);

    // The match, with the wand's touches as the player's removals.
    EXPECT_EQ(SettledStates(trace), WholeMatchStates(5)) << trace.Dump();
    const auto touches = trace.Events("autoplay");
    EXPECT_TRUE(std::any_of(touches.begin(), touches.end(), [](const engine::Json& line) { return line["action"] == "touch"; }));
    bool playerRemoved = false;
    for (const auto& removal : trace.Events("removal")) playerRemoved = playerRemoved || removal["by"] == 1;
    EXPECT_TRUE(playerRemoved) << "the wand took a block: " << trace.Dump();
    ExpectRoundsFollowTheTurns(trace);
    ExpectMatchResultFromRounds(trace, 5);
}

}  // namespace
}  // namespace e2e
