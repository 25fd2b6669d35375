// Room failures that must not leave the game hanging: a room service that cannot be reached
// while connecting, and a rejoin that was accepted but then fails.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameHarness.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/LevelMgr.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/xr/ScriptedHeadset.h"
#include "platform/rooms/Client.h"

namespace tower::test {
namespace {

// The link timeouts run on the wall clock, which stepping the harness does not advance, so each
// frame also sleeps. 600 frames of at least 2 ms give 1.2 s or more, well over the 400 ms upper
// link limit set below.
bool StepRealTimeUntil(GameHarness& h, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        h.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

TEST(RoomFailures, ConnectingOrRejoiningThatFailsReturnsToTheMainMenu) {
    struct Case {
        const char* name;
        bool inGame;  ///< lose the service during play (rejoin) rather than while connecting
    };
    for (const Case c : {Case{"no service while connecting", false}, Case{"the rejoin fails", true}}) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        GameSceneDef def;
        // Short limits let the lost service be noticed within the frames the real-time wait
        // allows.
        def.rooms.connectTimeoutMs = 200;
        def.rooms.link.timeoutMinMs = 200;
        def.rooms.link.timeoutMaxMs = 400;
        GameClient& a = h.AddClient(def);
        a.Levels().roundLevels = {Round(1, TwoBlockLayout())};
        // A new capture for each case, so a message logged in one cannot satisfy the checks of the
        // other.
        engine::LogCapture log;
        if (c.inGame) {
            a.Controller().StartNewGame();
            ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "PlayingGameState"; }));
            // The service goes down only once play has begun, so that the client has a room to go
            // back to.
            h.server.Shutdown();
            ASSERT_TRUE(StepRealTimeUntil(h, [&] { return log.Contains("Trying to rejoin game..."); }));
            EXPECT_TRUE(a.Controller().IsRejoining()) << "the service accepted the request";
        } else {
            // Here the service is gone before the client asks for it. The connecting state is
            // still entered at once, without a step; the failure shows only in later frames.
            h.server.Shutdown();
            a.Controller().StartNewGame();
            EXPECT_EQ(a.StateName(), "ConnectingGameState");
        }
        ASSERT_TRUE(StepRealTimeUntil(h, [&] { return a.StateName() == "MainMenuGameState"; }));
        // Both cases end with this message, even the one that never had a game to rejoin.
        EXPECT_TRUE(log.Contains("Rejoining game failed, please start a new game!"));
        EXPECT_FALSE(a.Controller().IsRejoining());
        EXPECT_FALSE(a.Model().isStarted);
        EXPECT_NE(a.Model().CurrentPlayer(), nullptr) << "the menu rig";
    }
}

}  // namespace
}  // namespace tower::test

namespace tower::test {
namespace {

TEST(MenuKey, EndsTheMatchFromEveryStateAndForBothPeers) {
    GameHarness h;
    GameClient& a = h.AddClient();
    a.Levels().roundLevels = {Round(1, TwoBlockLayout())};
    auto* keyboard = a.world.GetSystem<engine::Input>();
    engine::LogCapture log;
    // The key is down for one stepped frame and up for the next. The capture starts after the
    // client was added, so the count of one covers this press and not the client's own start.
    keyboard->PressKey(engine::KeyCode::Escape);
    h.Step(1);
    keyboard->ReleaseKey(engine::KeyCode::Escape);
    h.Step(1);
    EXPECT_EQ(log.Count("State Changed to: MainMenuGameState"), 1) << "the main menu is entered again";

    a.Controller().StartNewGame();
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "PlayingGameState"; }));
    // Added only when the first client is playing, so that there is a match to join.
    GameClient& b = h.AddClient();
    b.Controller().OnMatchButtonPressed();
    ASSERT_TRUE(h.StepUntil([&] { return b.StateName() == "PlayingGameState"; }));
    a.headset->SetButton(xr::Hand::Right, xr::Button::Start, true);
    ASSERT_TRUE(h.StepUntil([&] {
        return a.StateName() == "MainMenuGameState" && b.StateName() == "MainMenuGameState" && !a.Room().InRoom() &&
               !b.Room().InRoom();
    }, 300)) << "the master's GAME_ENDED makes both leave";
    EXPECT_TRUE(a.world.FindGameObjectsWithTag("BlockItem").empty());
}

}  // namespace
}  // namespace tower::test
