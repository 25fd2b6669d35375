#include <gtest/gtest.h>

#include "framework/Timer.h"
#include "platform/engine/core/World.h"

using TelvarEngine::Timer;

namespace {

// Members are initialised in declaration order, so world must stay first: bar and label are
// created from it.
struct TimerWorld {
    engine::World world;
    engine::UIImage* bar = world.CreateGameObject("bar")->AddComponent<engine::UIImage>();
    engine::UIText* label = world.CreateGameObject("label")->AddComponent<engine::UIText>();

    TimerWorld() { world.GetTime().maximumDeltaTime = 100.0f; }  // long frames stay whole
};

}  // namespace

TEST(Timer, FillLabelAndColourFollowTheRun) {
    struct Case {
        const char* name;
        Timer::TimerType type;
        bool reverse;
        float maxValue;
        float seconds;  // one frame, so that the progress lands on the value exactly
        float t;
        float fill;
        const char* text;
        bool endColour;
    };
    // Reversing flips the fill, 1 - 0.7 = 0.3, and makes a Timer label show the seconds left, 10 -
    // 7 = 3. Running labels drop the fraction: 2.5 s left shows 2, and 0.425 shows 42%. A progress
    // bar label gives the progress even when reversed, so at 0.8 the fill is 0.2 and the text 80%.
    // The end colour applies from 0.75 upwards.
    const Case cases[] = {
        {"reversed 10 s at half", Timer::TimerType::Timer, true, 10, 5.0f, 0.5f, 0.5f, "5", false},
        {"reversed 10 s at 0.7", Timer::TimerType::Timer, true, 10, 7.0f, 0.7f, 0.3f, "3", false},
        {"reversed 10 s at three quarters", Timer::TimerType::Timer, true, 10, 7.5f, 0.75f, 0.25f, "2", true},
        {"forward 8 s at 0.4", Timer::TimerType::Timer, false, 8, 3.2f, 0.4f, 0.4f, "3", false},
        {"progress bar at 0.425", Timer::TimerType::ProgressBar, false, 4, 1.7f, 0.425f, 0.425f, "42%", false},
        {"reversed progress bar at 0.8", Timer::TimerType::ProgressBar, true, 4, 3.2f, 0.8f, 0.2f, "80%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerWorld w;
        Timer* timer = Timer::NewTimer(w.world, w.bar, c.maxValue, w.label, c.reverse);
        // Set before the start, because the label format depends on it.
        timer->type = c.type;
        EXPECT_EQ(timer->GetGameObject()->Name(), "Timer");
        EXPECT_EQ(w.bar->type, engine::ImageType::Filled);
        EXPECT_FLOAT_EQ(w.bar->FillAmount(), c.reverse ? 1.0f : 0.0f);
        timer->StartTimer();
        EXPECT_EQ(w.bar->color, timer->startsColor);
        w.world.Step(c.seconds);
        EXPECT_FLOAT_EQ(timer->Progress(), c.t);
        EXPECT_NEAR(w.bar->FillAmount(), c.fill, 1e-3f);
        EXPECT_EQ(w.label->text, c.text);
        EXPECT_EQ(w.bar->color, c.endColour ? timer->endsColor : timer->startsColor);
    }
}

TEST(Timer, ColourSwitchesExactlyAtThreeQuartersUnlessDisabled) {
    for (const bool changeColor : {true, false}) {
        SCOPED_TRACE(changeColor ? "changing" : "fixed colour");
        TimerWorld w;
        // White serves as a marker: with changeColor off, the bar must still be white at the end.
        w.bar->color = engine::Color::white();
        Timer* timer = Timer::NewTimer(w.world, w.bar, 1.0f, true);
        timer->changeColor = changeColor;
        timer->StartTimer();
        const engine::Color before = changeColor ? timer->startsColor : engine::Color::white();
        // Stops at 0.74 of a 1 s run; the next two frames reach 0.76, so the switch falls between
        // the two checks.
        w.world.StepFor(0.74f, 0.01f);
        EXPECT_EQ(w.bar->color, before);
        w.world.StepFor(0.02f, 0.01f);
        EXPECT_EQ(w.bar->color, changeColor ? timer->endsColor : engine::Color::white());
    }
}

TEST(Timer, PauseFreezesTheBarAndResumeContinuesFromTheSameProgress) {
    TimerWorld w;
    Timer* timer = Timer::NewTimer(w.world, w.bar, 2.0f, w.label, false);
    timer->StartTimer();
    w.world.StepFor(0.5f, 0.05f);
    timer->PauseTimer();
    const float frozen = w.bar->FillAmount();
    EXPECT_NEAR(frozen, 0.25f, 1e-3f);
    // Twice the 1.5 s still to run, so a timer that kept counting in secret would have finished
    // here.
    w.world.StepFor(3.0f, 0.05f);
    EXPECT_FLOAT_EQ(w.bar->FillAmount(), frozen);
    // A paused timer still counts as running; only its progress stands still.
    EXPECT_TRUE(timer->IsRunning());
    timer->ResumeTimer();
    w.world.StepFor(0.5f, 0.05f);
    // 0.5 s before the pause and 0.5 s after it make 1 s of 2, so the paused time is not counted.
    EXPECT_NEAR(w.bar->FillAmount(), 0.5f, 1e-3f);
}

TEST(Timer, OnEndComesTheFrameAfterTheEndAndAutoRestartRunsAgain) {
    TimerWorld w;
    int ended = 0;
    Timer* timer = Timer::NewTimer(w.world, w.bar, 1.0f, w.label, [&] { ++ended; }, true);
    timer->StartTimer();
    w.world.StepFor(1.0f, 0.25f);  // four frames: t reaches 1
    EXPECT_FLOAT_EQ(w.bar->FillAmount(), 0.0f);
    EXPECT_EQ(w.label->text, "0");
    EXPECT_EQ(ended, 0);
    w.world.Step(0.25f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(timer->IsRunning());
    w.world.StepFor(2.0f, 0.25f);
    EXPECT_EQ(ended, 1);

    // A scene timer that starts when it wakes and restarts itself.
    engine::World& world = w.world;
    Timer* looping = nullptr;
    {
        const engine::World::ConstructionScope scope(world);
        looping = world.CreateGameObject("looping")->AddComponent<Timer>();
        looping->progressBar = world.CreateGameObject("bar2")->AddComponent<engine::UIImage>();
        looping->maxValue = 0.5f;
        looping->startOnAwake = true;
        looping->autoRestart = true;
    }
    int loops = 0;
    looping->onEnd.Add([&] { ++loops; });
    world.StepFor(2.6f, 0.05f);
    EXPECT_GE(loops, 4);
    EXPECT_TRUE(looping->IsRunning());
}

TEST(Timer, ResetAndStopSetTheStartingValues) {
    struct Case {
        const char* name;
        bool reverse;
        float newMax;  // 0: ResetTimer() keeps the duration
        float fill;
        float remaining;
        const char* text;
    };
    const Case cases[] = {
        {"forward", false, 0, 0.0f, 0.0f, "0"},
        {"reversed", true, 0, 1.0f, 6.0f, "6"},
        {"reversed with a new duration", true, 2.5f, 1.0f, 2.5f, "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerWorld w;
        Timer* timer = Timer::NewTimer(w.world, w.bar, 6.0f, w.label, c.reverse);
        EXPECT_EQ(w.label->text, c.reverse ? "6" : "0");
        timer->StartTimer();
        w.world.StepFor(2.0f, 0.1f);
        timer->StopTimer();
        const float stopped = w.bar->FillAmount();
        w.world.StepFor(1.0f, 0.1f);
        // Stopping leaves the bar where it was; only the reset below moves it.
        EXPECT_FLOAT_EQ(w.bar->FillAmount(), stopped);
        c.newMax > 0 ? timer->ResetTimer(c.newMax) : timer->ResetTimer();
        EXPECT_FLOAT_EQ(w.bar->FillAmount(), c.fill);
        // A forward timer reads 0 here, not 6: the value follows what the label shows at the
        // start.
        EXPECT_FLOAT_EQ(timer->RemainingTime(), c.remaining);
        // Unlike the label of a running timer, the one set by a reset keeps the fraction, as in
        // 2.5.
        EXPECT_EQ(w.label->text, c.text);
        timer->RestartTimer();
        w.world.Step(0.1f);
        EXPECT_TRUE(timer->IsRunning());
        // One 0.1 s frame after the restart gives 0.1 / 6 = 0.017, or 0.04 with the new 2.5 s.
        // Time left over from the first run would give far more.
        EXPECT_NEAR(timer->Progress(), 0.1f / timer->maxValue, 1e-4f);
    }
}
