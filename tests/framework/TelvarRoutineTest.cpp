/*
 * Steps a World by hand to check when the delayed and repeating routines of Telvar fire, and how
 * often. The frame length is fixed, so durations turn into frame counts: 2 s is 20 frames of
 * kFrame. Game time advances by the frame times timeScale while real time ignores the scale, which
 * is how the two kinds of routine are told apart. The loops run on past the expected end, so that
 * a second firing would be noticed.
 */
#include <gtest/gtest.h>

#include "framework/Telvar.h"
#include "platform/engine/core/World.h"

using TelvarEngine::Telvar;

namespace {
constexpr float kFrame = 0.1f;
}

TEST(TelvarRoutines, AfterFollowsGameTimeAndAfterRealTimeDoesNot) {
    struct Case {
        const char* name;
        float timeScale;
        bool realTime;
        int framesToFire;  // -1: never within 5 s
    };
    const Case cases[] = {
        {"game time at scale 1", 1.0f, false, 20},
        {"game time at scale 0 never fires", 0.0f, false, -1},
        {"real time at scale 0", 0.0f, true, 20},
        {"game time at scale 0.5 takes twice as long", 0.5f, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        world.GetTime().timeScale = c.timeScale;
        int fired = 0;
        int firedAtFrame = -1;
        // Declared outside the loop because the action reads it by reference when it fires, which
        // gives the frame number at that moment.
        int frame = 0;
        const auto action = [&] {
            ++fired;
            firedAtFrame = frame;
        };
        if (c.realTime) Telvar::AfterRealTime(world, 2.0f, action);
        else Telvar::After(world, 2.0f, action);
        // Fifty frames are 5 s of real time. At scale 0.5 each adds 0.05 s of game time, so 2 s
        // takes 40 of them.
        for (frame = 1; frame <= 50; ++frame) world.Step(kFrame);
        if (c.framesToFire < 0) {
            EXPECT_EQ(fired, 0);
        } else {
            EXPECT_EQ(fired, 1);
            EXPECT_EQ(firedAtFrame, c.framesToFire);
        }
    }
}

TEST(TelvarRoutines, ForRunsTheActionFromTheFirstFrameThenTheCallbackOnce) {
    engine::World world;
    std::vector<std::string> calls;
    Telvar::For(world, 1.0f, [&] { calls.push_back("a"); }, [&] { calls.push_back("c"); });
    // No frame has been stepped yet: the first action runs inside the call itself.
    ASSERT_EQ(calls, std::vector<std::string>{"a"});
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    // The call's frame plus nine frames inside the second, then the callback at 1 s.
    ASSERT_EQ(calls.size(), 11u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a"), 10);
    EXPECT_EQ(calls.back(), "c");
}

TEST(TelvarRoutines, ForRealTimeKeepsGoingWhileTheGameIsPaused) {
    engine::World world;
    world.GetTime().timeScale = 0.0f;
    int actions = 0;
    int callbacks = 0;
    Telvar::ForRealTime(world, 0.5f, [&] { ++actions; }, [&] { ++callbacks; });
    // Must never end, since game time stands still. Adding 100 instead of 1 would make a wrong
    // finish stand out in the shared counter.
    Telvar::For(world, 0.5f, {}, [&] { callbacks += 100; });
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    // One action in the call and one in each of the frames at 0.1 to 0.4 s; the frame at 0.5 s
    // ends the routine.
    EXPECT_EQ(actions, 5);
    EXPECT_EQ(callbacks, 1);
}

TEST(TelvarRoutines, WhileTestsAtOnceAndAfterEveryPhysicsStep) {
    struct Case {
        const char* name;
        int holdsFor;  // predicate true for this many tests
        int actions;
        bool callbackAtOnce;
    };
    const Case cases[] = {
        {"false at the start: callback at once, no action", 0, 0, true},
        {"true three times", 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        int tests = 0;
        int actions = 0;
        int callbacks = 0;
        // The predicate counts its own calls. With holdsFor 3 it answers true for counts 0, 1 and
        // 2 and false for 3, so four tests give three actions.
        Telvar::While(world, [&] { return tests++ < c.holdsFor; }, [&] { ++actions; }, [&] { ++callbacks; });
        EXPECT_EQ(callbacks, c.callbackAtOnce ? 1 : 0);
        // One frame of 0.02 s is one physics step.
        for (int i = 0; i < 10; ++i) world.Step(0.02f);
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(tests, c.holdsFor + 1);
    }
}

TEST(TelvarRoutines, WhenWaitsForItsPredicateAndRunsOnce) {
    engine::World world;
    bool ready = false;
    int ran = 0;
    Telvar::When(world, [&] { return ready; }, [&] { ++ran; });
    world.StepFor(1.0f, kFrame);
    EXPECT_EQ(ran, 0);
    ready = true;
    world.Step(kFrame);
    // The predicate still holds in this second frame, so a routine that had not ended would run
    // its action again.
    world.Step(kFrame);
    EXPECT_EQ(ran, 1);
}

TEST(TelvarRoutines, SlowMotionScalesTimeAndPhysicsThenRestores) {
    engine::World world;
    int callbacks = 0;
    // Lasts 4 s of real time and divides by 2: timeScale goes from 1 to 0.5 and fixedDeltaTime
    // from 0.02 to 0.01.
    Telvar::SlowMotion(world, 4.0f, 2.0f, [&] { ++callbacks; });
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.5f);
    EXPECT_FLOAT_EQ(world.GetTime().fixedDeltaTime, 0.01f);
    for (int i = 0; i < 39; ++i) world.Step(kFrame);  // 3.9 s real, 1.95 s game
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.5f);
    world.Step(kFrame);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(world.GetTime().fixedDeltaTime, 0.02f);

    int none = 0;
    // A factor of 0 starts nothing: the scale stays at 1 and the callback is not called.
    Telvar::SlowMotion(world, 4.0f, 0.0f, [&] { ++none; });
    world.StepFor(10.0f, 1.0f);
    EXPECT_EQ(none, 0);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
}

TEST(TelvarRoutines, ClearAndCancelStopRoutines) {
    engine::World world;
    int ran = 0;
    Telvar::After(world, 0.5f, [&] { ++ran; });
    Telvar::For(world, 5.0f, [&] { ++ran; });
    Telvar::DOCoroutine(world, [&] { ++ran; return true; });
    // Taken before Clear, so the test need not assume how many of the three routines already ran
    // inside their calls.
    const int atOnce = ran;
    Telvar::Clear(world);
    // Started after Clear, so only Cancel can stop this one.
    const engine::RoutineHandle cancelled = Telvar::AfterRealTime(world, 0.5f, [&] { ran += 100; });
    cancelled.Cancel();
    world.StepFor(2.0f, kFrame);
    EXPECT_EQ(ran, atOnce);

    int steps = 0;
    // Returning false ends the routine: the results are true at 1, true at 2 and false at 3, and
    // the remaining frames add no step.
    Telvar::DOCoroutine(world, [&] { return ++steps < 3; });
    world.StepFor(1.0f, kFrame);
    EXPECT_EQ(steps, 3);
}
