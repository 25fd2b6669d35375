/*
 * Drives the back button and the scene loader in a simulated world stepped in frames of 0.1 s, so
 * the timing does not depend on the machine. Each test builds its own world, presses the key at
 * chosen game times, and reads counters raised by the quit handler, the scene builder and the
 * scene-changed event. Scaled and unscaled time are kept apart, since loading has to work while
 * the game is paused.
 */
#include <gtest/gtest.h>

#include "FrameworkTestWorld.h"
#include "framework/ApplicationEvents.h"
#include "framework/BackButtonManager.h"
#include "framework/SceneLoader.h"
#include "framework/Telvar.h"
#include "framework/Toast.h"
#include "platform/engine/log/Log.h"

using TelvarEngine::ApplicationEvents;
using TelvarEngine::BackButtonManager;
using TelvarEngine::SceneLoader;
using TelvarEngine::Telvar;
using TelvarEngine::Toast;
using telvar_test::FrameworkWorld;

namespace {

// The callbacks hold `this`, so the object must stay where it was built while its world runs.
struct BackWorld : FrameworkWorld {
    int quits = 0;
    int mainBuilds = 0;
    int sceneChanges = 0;

    BackWorld() : FrameworkWorld("back") {
        ApplicationEvents::Of(world).SetQuitHandler([this] { ++quits; });
        world.Scenes().Register("Main", [this](engine::World&) { ++mainBuilds; });
        Telvar::onSceneChanged(world).Add(this, "Count", [this] { ++sceneChanges; });
    }

    /// One frame in which the back key goes down, at game time `at` (frames of 0.1 s until then).
    void PressBackAt(double at) {
        while (world.GetTime().time < at - 0.05) world.Step(0.1f);
        // The margin of half a frame above keeps rounding from adding a step: for `at` 1.0 the
        // loop stops near 1.0, and the press frame ends near 1.1. The key goes down before the
        // step so that this frame sees it.
        Tap({engine::KeyCode::Escape});
        world.Step(0.1f);
    }
    bool ToastShows(const std::string& text) {
        const Toast* toast = Toast::Existing(world);
        return toast && toast->IsVisible() && toast->Text() == text;
    }
};

}  // namespace

// The click count is cleared every 5 s of game time, counted from the start and not from a press.
// Only two presses between the same two resets quit.
TEST(BackButtonManager, ExitQuitsOnTheSecondPressOfOneWindow) {
    struct Case {
        const char* name;
        std::vector<double> presses;  // game times
        int quits;
    };
    // Presses at 5.5 and 10.3 are 4.8 s apart, but the reset at 10 falls between them, so nothing
    // quits. Those at 5.5 and 9.5 both lie between 5 and 10, so the second one quits.
    const Case cases[] = {
        {"one press", {1.0}, 0},
        {"two presses 1 s apart", {1.0, 2.0}, 1},
        {"two presses across the 5 s reset", {4.5, 5.5}, 0},
        {"window counts from the reset, not the press", {5.5, 10.3}, 0},
        {"two presses in the second window", {5.5, 9.5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackWorld w;
        BackButtonManager::SetActionExit(w.world, "unused");
        for (const double at : c.presses) w.PressBackAt(at);
        EXPECT_EQ(w.quits, c.quits);
    }
}

TEST(BackButtonManager, OnePressAsksToPressAgain) {
    BackWorld w;
    // The exit action shows its own fixed text; the message passed here must not appear.
    BackButtonManager::SetActionExit(w.world, "not shown");
    w.PressBackAt(0.5);
    EXPECT_EQ(BackButtonManager::GetClickCount(w.world), 1);
    EXPECT_TRUE(w.ToastShows("Press again to Quit !"));
    EXPECT_EQ(Toast::Existing(w.world)->GetPosition(), Toast::Position::BottomCenter);
    // The toast is still up 2.8 s after the press frame and gone by 3.1 s.
    w.world.StepFor(2.8f, 0.1f);
    EXPECT_TRUE(w.ToastShows("Press again to Quit !"));
    w.world.StepFor(0.3f, 0.1f);
    EXPECT_FALSE(Toast::Existing(w.world)->IsVisible());
    EXPECT_EQ(w.quits, 0);
    // The press frame ended near 0.6, so 2.8 + 0.3 + 2.0 brings the clock to about 5.7.
    w.world.StepFor(2.0f, 0.1f);  // past the reset
    EXPECT_EQ(BackButtonManager::GetClickCount(w.world), 0);
}

TEST(BackButtonManager, LoadLevelShowsTheMessageThenReloadsTheSceneOnTheSecondPress) {
    BackWorld w;
    ASSERT_TRUE(w.world.LoadSceneNow("Main"));
    // A marker object: it can only disappear if the scene is really rebuilt, even under the same
    // name.
    w.world.CreateGameObject("Old");
    BackButtonManager::SetActionLoadLevel(w.world, "Main", "Press again for the menu");
    w.PressBackAt(0.5);
    EXPECT_TRUE(w.ToastShows("Press again for the menu"));
    EXPECT_EQ(w.mainBuilds, 1);

    w.world.GetTime().timeScale = 0.0f;  // a paused game still loads
    // Game time already stands near 0.6 and is now frozen. A later time would keep the loop in
    // PressBackAt running forever, as it waits for scaled time.
    w.PressBackAt(0.6);
    // The second press clears the count, hides the toast and sets the time scale back to 1 at
    // once; the rebuild is checked only after further frames.
    EXPECT_EQ(BackButtonManager::GetClickCount(w.world), 0);
    EXPECT_FALSE(Toast::Existing(w.world)->IsVisible());
    EXPECT_FLOAT_EQ(w.world.GetTime().timeScale, 1.0f);
    w.world.StepFor(0.3f, 0.1f);
    EXPECT_EQ(w.mainBuilds, 2);
    // The direct LoadSceneNow call above built the scene without raising the event, so there are
    // two builds but one change.
    EXPECT_EQ(w.sceneChanges, 1);
    EXPECT_EQ(w.world.ActiveSceneName(), "Main");
    EXPECT_EQ(w.world.Find("Old"), nullptr);
    EXPECT_EQ(w.quits, 0);
}

TEST(BackButtonManager, AnyActionRunsOnEveryPress) {
    BackWorld w;
    std::vector<int> counts;
    // The count has already gone up when the action runs, so the first press sees 1.
    BackButtonManager::SetAction(w.world, [&] { counts.push_back(BackButtonManager::GetClickCount(w.world)); });
    for (const double at : {0.5, 1.0, 1.5}) w.PressBackAt(at);
    w.world.Step(0.1f);  // frames without a press run nothing
    // All three presses fall before the reset at 5 s, so the count climbs without a break.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(static_cast<bool>(BackButtonManager::Instance(w.world)->Action()));
}

// Each case checks both sides of the moment: nothing is built shortly before `loadedBy`, and the
// scene is there shortly after.
TEST(SceneLoader, LoadsTheNamedSceneAfterItsDelayInRealTime) {
    struct Case {
        const char* name;
        float delay;
        bool loadOnStart;
        bool callLoad;
        float loadedBy;  // real seconds; 0: never
    };
    const Case cases[] = {
        {"on start after 1 s", 1.0f, true, false, 1.0f},
        {"on demand, no delay", 0.0f, false, true, 0.1f},
        {"negative delay counts as none", -4.0f, true, false, 0.1f},
        {"neither on start nor asked", 0.5f, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackWorld w;
        SceneLoader* loader = nullptr;
        {
            // The fields are set while the construction scope is open. After it closes, the delay
            // of -4 must read as no less than 0.
            const engine::World::ConstructionScope scope(w.world);
            loader = w.world.CreateGameObject("Loader")->AddComponent<SceneLoader>();
            loader->scene = TelvarEngine::Scene("Main");
            loader->delay = c.delay;
            loader->loadOnStart = c.loadOnStart;
        }
        EXPECT_GE(loader->delay, 0.0f);
        // With game time stopped, a delay measured in scaled time would never run out.
        w.world.GetTime().timeScale = 0.0f;
        // A step of zero length lets Start run without using up any of the delay.
        w.world.Step(0.0f);  // Start
        if (c.callLoad) loader->Load();
        // Stops game time again, so the wait below is paused whatever Start or Load did to the
        // scale.
        w.world.GetTime().timeScale = 0.0f;
        // For 1.0 the loop stops near 0.9 with nothing built, and 0.3 s more reaches 1.2. For 0.1
        // it takes no step at all. A case that never loads is watched for about 3.2 s.
        const float deadline = c.loadedBy > 0.0f ? c.loadedBy : 3.0f;
        while (w.world.GetTime().unscaledTime < deadline - 0.15) w.world.Step(0.1f);
        EXPECT_EQ(w.mainBuilds, 0);
        w.world.StepFor(0.3f, 0.1f);
        EXPECT_EQ(w.mainBuilds, c.loadedBy > 0.0f ? 1 : 0);
        EXPECT_EQ(w.sceneChanges, w.mainBuilds);
    }
}

TEST(SceneLoader, WithoutASceneItLogsAndLoadsNothing) {
    BackWorld w;
    // Created before the call so that it catches the message.
    engine::LogCapture log;
    auto* loader = w.world.CreateGameObject("Loader")->AddComponent<SceneLoader>();
    loader->Load();
    w.world.StepFor(0.5f, 0.1f);
    EXPECT_TRUE(log.Contains("SceneLoader::Load(): no scene set on Loader"));
    EXPECT_EQ(w.mainBuilds, 0);
}
