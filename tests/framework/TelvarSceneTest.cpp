/*
 * Covers the parts of Telvar tied to a world's scene and pause state: delayed scene loading with
 * its notification, the start of the runner object, and the pause button listeners. A load
 * requested through the runner waits in real time, replaces the scene and then raises
 * onSceneChanged, while a load made directly on the World raises nothing. The runner has to
 * outlive the load, yet its pending routines must not.
 */
#include <gtest/gtest.h>

#include "framework/Telvar.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"

using TelvarEngine::Telvar;

namespace {

// A world with one loadable scene. The builder captures this to count its runs, so the registered
// function must not be used after this object is gone.
struct SceneWorld {
    engine::World world;
    int builds = 0;

    SceneWorld() {
        world.Scenes().Register("Main", [this](engine::World& w) {
            ++builds;
            w.CreateGameObject("MainRoot");
        });
    }
};

}  // namespace

TEST(TelvarScenes, LoadLevelAfterDelayLoadsInRealTimeEvenWhenPausedThenNotifies) {
    SceneWorld s;
    engine::World& world = s.world;
    world.CreateGameObject("OldRoot");
    world.GetTime().timeScale = 0.0f;
    bool newSceneSeenByListener = false;
    int notified = 0;
    Telvar::onSceneChanged(world).Add(&s, "OnSceneChanged", [&] {
        ++notified;
        // Looks at the world from inside the notification: the new root must already exist and the
        // old one must be gone.
        newSceneSeenByListener = world.Find("MainRoot") != nullptr && world.Find("OldRoot") == nullptr;
    });
    int staleRoutine = 0;
    Telvar::AfterRealTime(world, 10.0f, [&] { ++staleRoutine; });

    Telvar::LoadLevelAfterDelay(world, "Main", 3.0f);
    // The call puts the scale back to 1 at once, without waiting for the load.
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
    world.GetTime().timeScale = 0.0f;  // paused again after the call: the wait is in real time
    // These frames make 2.9 s, just short of the delay; the single step after them completes 3 s.
    for (int i = 0; i < 29; ++i) world.Step(0.1f);
    EXPECT_EQ(s.builds, 0);
    EXPECT_EQ(notified, 0);
    world.Step(0.1f);
    EXPECT_EQ(s.builds, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(newSceneSeenByListener);
    EXPECT_EQ(world.ActiveSceneName(), "Main");

    // The runner survived the load and its earlier routines were stopped by it.
    world.StepFor(10.0f, 0.5f);
    EXPECT_EQ(staleRoutine, 0);
    EXPECT_NE(Telvar::Existing(world), nullptr);
    int after = 0;
    // Started while the scale is still 0. It fires once game time moves again, which shows that
    // the runner still accepts work.
    Telvar::After(world, 0.5f, [&] { ++after; });
    world.GetTime().timeScale = 1.0f;
    world.StepFor(1.0f, 0.1f);
    EXPECT_EQ(after, 1);
}

TEST(TelvarScenes, OnlyLoadsMadeThroughTheRunnerNotify) {
    SceneWorld s;
    engine::World& world = s.world;
    int notified = 0;
    Telvar::onSceneChanged(world).Add(&s, "OnSceneChanged", [&] { ++notified; });
    Telvar::StartEngine(world);
    ASSERT_TRUE(world.LoadScene("Main"));
    world.Step(0.1f);
    EXPECT_EQ(s.builds, 1);
    EXPECT_EQ(notified, 0);

    // No scene of this name is registered, so the delay runs out without a notification.
    Telvar::LoadLevelAfterDelay(world, "Missing", 0.5f);
    world.StepFor(1.0f, 0.1f);
    EXPECT_EQ(notified, 0);
}

TEST(TelvarScenes, StartEngineNamesTheRunnerAndSubscribesClearOnce) {
    engine::World world;
    Telvar::StartEngine(world);
    Telvar::StartEngine(world);
    Telvar* runner = Telvar::Existing(world);
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->IsStarted());
    EXPECT_EQ(runner->GetGameObject()->Name(), "<---[Telvar Engine] version 1.2.0---> (Singleton)");
    EXPECT_FALSE(Telvar::IsPaused(world));
    // The second StartEngine must not subscribe again, or every notification would run Clear
    // twice.
    EXPECT_EQ(Telvar::onSceneChanged(world).Count(), 1);

    // The subscribed Clear stops the runner's routines when the notification is raised.
    int ran = 0;
    Telvar::After(world, 0.5f, [&] { ++ran; });
    Telvar::onSceneChanged(world).Invoke();
    world.StepFor(1.0f, 0.1f);
    EXPECT_EQ(ran, 0);
}

TEST(TelvarScenes, PauseListenersFollowThePauseFlag) {
    engine::World world;
    engine::Button* toggle = world.CreateGameObject("toggle")->AddComponent<engine::Button>();
    engine::Button* pause = world.CreateGameObject("pause")->AddComponent<engine::Button>();
    engine::Button* resume = world.CreateGameObject("resume")->AddComponent<engine::Button>();
    std::vector<std::string> calls;
    Telvar::AddPauseListener(world, *toggle, [&] { calls.push_back("in"); }, [&] { calls.push_back("out"); });
    Telvar::AddPauseListener(*pause, *resume, [&] { calls.push_back("pause"); }, [&] { calls.push_back("resume"); });

    EXPECT_FALSE(Telvar::IsOnPause(world));
    world.GetTime().timeScale = 0.0f;
    EXPECT_TRUE(Telvar::IsOnPause(world));
    // A zero time scale counts for IsOnPause but leaves the flag read by IsPaused unset.
    EXPECT_FALSE(Telvar::IsPaused(world));
    world.GetTime().timeScale = 1.0f;

    // The flag is unset here, so the single-button form picks its second action; after SetPaused
    // it picks the first.
    toggle->onClick.Invoke();
    Telvar::SetPaused(world, true);
    EXPECT_TRUE(Telvar::IsOnPause(world));
    toggle->onClick.Invoke();
    // The two-button form ignores the flag: each button runs its own action, even pause while
    // already paused.
    resume->onClick.Invoke();
    pause->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"out", "in", "resume", "pause"}));
}
