// A server that is not there: the client says so, does not crash, and keeps to its menu.

#include <gtest/gtest.h>

#include <algorithm>

#include "E2eWorld.h"

namespace e2e {
namespace {

// The backend port is closed while the rooms run, so sign-in fails and no levels arrive. The bot
// waits 3 s for them and gives up with code 2; a crash would show as a negative code.
TEST(Resilience, BackendDownAtStartShowsTheLoginFailureAndStaysInTheMenu) {
    E2eWorld world(false, true);
    auto client = world.StartClient("nobackend", {"--autoplay", "--autoplay-patience", "3", "--pace", "fast"});
    const auto code = client->Wait(60s);
    const Trace trace = world.TraceOf("nobackend");
    ASSERT_TRUE(code.has_value()) << trace.Dump();
    EXPECT_EQ(*code, 2) << "the bot gave up waiting for levels, the game did not crash\n" << client->Log();
    // Exactly one state: the client never even tried to connect to a room.
    EXPECT_EQ(trace.States(), std::vector<std::string>{"MainMenuGameState"});
    EXPECT_TRUE(trace.ShowsText("Couldn't sign you in")) << trace.Dump();
}

// Here sign-in works but the room port is closed. The trace must go from the menu to connecting
// and back to the menu, hence at least three states, and the bot reports this with code 3.
TEST(Resilience, RoomServiceDownShowsTheFailureAndReturnsToTheMenu) {
    E2eWorld world(true, false);
    auto client = world.StartClient("norooms", {"--autoplay", "--quit-after-match", "--pace", "fast"});
    const auto code = client->Wait(90s);
    const Trace trace = world.TraceOf("norooms");
    ASSERT_TRUE(code.has_value()) << trace.Dump();
    EXPECT_EQ(*code, 3) << "back in the menu after the failed start\n" << client->Log();
    const auto states = trace.States();
    ASSERT_GE(states.size(), 3u) << trace.Dump();
    EXPECT_EQ(states[1], "ConnectingGameState");
    EXPECT_EQ(states.back(), "MainMenuGameState");
    // The player has to be told about the failure, whatever the wording.
    EXPECT_FALSE(trace.Events("popup").empty()) << trace.Dump();
}

TEST(Resilience, APlainHttpBackendIsRefusedWithAClearErrorBeforeAnyRequest) {
    E2eWorld world(false, false);
    auto client = world.StartClient("plainhttp", {"--backend", "http://127.0.0.1:8000/", "--autoplay"});
    const auto code = client->Wait(20s);
    ASSERT_TRUE(code.has_value()) << client->Log();
    EXPECT_EQ(*code, 1);
    const std::string log = client->Log();
    EXPECT_NE(log.find("is plain http"), std::string::npos) << log;
    EXPECT_NE(log.find("--allow-insecure-http"), std::string::npos) << log;
    EXPECT_TRUE(world.TraceOf("plainhttp").States().empty()) << "no game started";
}

}  // namespace
}  // namespace e2e
