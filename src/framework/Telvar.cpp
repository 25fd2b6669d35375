/*
 * Runs callbacks over time on one object per world, and adds scene loading and small helpers on
 * top. Each routine gets a Job, whose state is shared with the handle returned to the caller and
 * whose step is the engine's own schedule. The runner's list owns the jobs while the scheduled
 * closures hold weak pointers, so a callback that arrives after a cancel or a clear does nothing.
 * A delayed load clears the routines, loads the scene and lets the world's scene listener raise
 * the scene-changed event, which clears them again.
 */
#include "Telvar.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>

#include "Debugger.h"
#include "platform/engine/settings/Settings.h"
#include "platform/engine/text/Formatter.h"
#include "platform/engine/ui/Button.h"

namespace TelvarEngine {

namespace {
// Absorbs rounding in the clock: ten frames of 0.1 add up to 0.9999999999999999, which would
// otherwise miss a duration of 1 and cost an extra frame.
constexpr double kTimeEpsilon = 1e-9;
}

// The caller's handle reaches state but not step, so a cancel from outside sets a flag that the
// closures test before they do anything.
struct Telvar::Job {
    std::shared_ptr<engine::RoutineState> state = std::make_shared<engine::RoutineState>();
    engine::RoutineHandle step;

    bool Stopped() const { return state->cancelled || state->finished; }
    // Called ahead of the user's callback, so the callback already sees the routine as finished
    // and the engine does not run the step again.
    void Finish() {
        state->finished = true;
        step.Cancel();
    }
};

void Telvar::Awake() {
    Singleton::Awake();
    if (IsDuplicate()) return;
    // The listener captures this, so OnDestroy has to remove it.
    sceneListener = GetWorld().AddSceneLoadedListener([this](const std::string& name) { OnWorldSceneLoaded(name); });
    StartRunner();
}

void Telvar::OnDestroy() {
    // 0 stands for no listener, as on a duplicate, which returns from Awake before adding one.
    if (sceneListener != 0) GetWorld().RemoveSceneLoadedListener(sceneListener);
    sceneListener = 0;
    ClearRoutines();
}

void Telvar::StartRunner() {
    if (isStarted) return;
    engine::World& world = GetWorld();
    TelvarContext& context = TelvarContext::Of(world);
    // The event belongs to the context, not to this runner, so a handler from an earlier runner
    // may still be there. Removing it first keeps a single one, and the new handler looks up the
    // instance when it is raised.
    context.SceneChanged().Remove(&context, "Clear");
    context.SceneChanged().Add(&context, "Clear", [&world] { Telvar::Clear(world); });
    ClearRoutines();
    GetGameObject()->SetName(engine::Format("<---[Telvar Engine] version {0}--->", Version));
    isPaused = false;
    isStarted = true;
}

// Ends the routines without running their callbacks. The flag is set as well as the step
// cancelled, so that callers' handles and a closure running right now both notice.
void Telvar::ClearRoutines() {
    for (const auto& job : jobs) {
        job->state->cancelled = true;
        job->step.Cancel();
    }
    jobs.clear();
    // No value interpolations are pooled in this program, so there is nothing else to empty.
}

std::shared_ptr<Telvar::Job> Telvar::NewJob() {
    // Stopped jobs stay in the list until the next one is created; this is where they are dropped.
    std::erase_if(jobs, [](const auto& job) { return job->Stopped(); });
    auto job = std::make_shared<Job>();
    jobs.push_back(job);
    return job;
}

void Telvar::OnWorldSceneLoaded(const std::string& name) {
    // Reacts to the load that LoadLevelAfterDelay has announced. While "Level2" is pending, a load
    // of "Menu" raises nothing.
    if (pendingScene.empty() || name != pendingScene) return;
    // Cleared before the event, so a later load of the same name from elsewhere does not raise it
    // again.
    pendingScene.clear();
    TelvarContext::Of(GetWorld()).SceneChanged().Invoke();
}

void Telvar::StartEngine(engine::World& world) { Instance(world)->StartRunner(); }

void Telvar::Clear(engine::World& world) { Instance(world)->ClearRoutines(); }

bool Telvar::EnableLog(engine::World& world) { return Debugger::IsEnabled(world); }

engine::Status Telvar::SetEnableLog(engine::World& world, bool enabled) {
    engine::Settings* settings = TelvarContext::Of(world).LocalSettings();
    if (!settings) return engine::Status::Failure("Telvar::SetEnableLog(): no local settings");
    return settings->SetInt(Debugger::EnableLogKey, enabled ? 1 : 0);
}

engine::LogLevel Telvar::LoggingType(engine::World& world) { return TelvarContext::Of(world).LoggingType(); }

void Telvar::SetLoggingType(engine::World& world, engine::LogLevel level) {
    TelvarContext::Of(world).SetLoggingType(level);
}

engine::Event<>& Telvar::onSceneChanged(engine::World& world) { return TelvarContext::Of(world).SceneChanged(); }

bool Telvar::IsPaused(engine::World& world) { return Instance(world)->isPaused; }

// Sets a flag and leaves the time scale alone, so game time and the runner's routines go on.
void Telvar::SetPaused(engine::World& world, bool paused) { Instance(world)->isPaused = paused; }

void Telvar::AddPauseListener(engine::World& world, engine::Button& button, Action onPauseIn, Action onPauseOut) {
    button.onClick.Add([&world, onPauseIn = std::move(onPauseIn), onPauseOut = std::move(onPauseOut)] {
        // The flag is read at the click and not changed here; the actions have to call SetPaused
        // if the button is to alternate.
        const Action& action = IsPaused(world) ? onPauseIn : onPauseOut;
        if (action) action();
    });
}

void Telvar::AddPauseListener(engine::Button& pauseBtn, engine::Button& resumeBtn, Action onPauseIn, Action onPauseOut) {
    pauseBtn.onClick.Add([onPauseIn = std::move(onPauseIn)] {
        if (onPauseIn) onPauseIn();
    });
    resumeBtn.onClick.Add([onPauseOut = std::move(onPauseOut)] {
        if (onPauseOut) onPauseOut();
    });
}

bool Telvar::IsOnPause(engine::World& world) { return IsPaused(world) || world.GetTime().timeScale == 0.0f; }

// Shared by For and ForRealTime, which differ in the clock. Elapsed time is taken from the start,
// not summed per frame. With a duration of 0.5 from 10.0, frames at 10.2 and 10.4 run the action,
// and the one at 10.6 runs the callback instead.
engine::RoutineHandle Telvar::RunFor(float duration, bool realTime, Action action, Action callback) {
    const auto job = NewJob();
    const engine::RoutineHandle handle(job->state);
    const engine::Time& time = GetTime();
    const double start = realTime ? time.unscaledTime : time.time;
    // Weak, so that the closure does not keep the job alive once the runner has dropped it.
    const std::weak_ptr<Job> weak = job;
    auto step = [this, weak, start, duration, realTime, action = std::move(action), callback = std::move(callback)] {
        const auto j = weak.lock();
        if (!j || j->Stopped()) {
            if (j) j->step.Cancel();
            return;
        }
        const double now = realTime ? GetTime().unscaledTime : GetTime().time;
        if (now - start + kTimeEpsilon >= duration) {
            j->Finish();
            if (callback) callback();
        } else if (action) {
            action();
        }
    };
    // The first step runs inside the call: a duration of 0 runs the callback at once, without the
    // action and before the caller has the handle.
    step();
    // The first step may have finished the job, or its action may have cleared the runner, and
    // then nothing may be scheduled. The local pointer keeps the job valid even if the list was
    // emptied.
    if (!job->Stopped()) job->step = GetWorld().EveryFrame(this, std::move(step));
    return handle;
}

engine::RoutineHandle Telvar::For(engine::World& world, float duration, Action action, Action callback) {
    return Instance(world)->RunFor(duration, false, std::move(action), std::move(callback));
}

engine::RoutineHandle Telvar::ForRealTime(engine::World& world, float duration, Action action, Action callback) {
    return Instance(world)->RunFor(duration, true, std::move(action), std::move(callback));
}

engine::RoutineHandle Telvar::After(engine::World& world, float delay, Action action) {
    Telvar* runner = Instance(world);
    const auto job = runner->NewJob();
    const std::weak_ptr<Job> weak = job;
    job->step = world.After(runner, delay, [weak, action = std::move(action)] {
        const auto j = weak.lock();
        // Cancelling the returned handle does not stop the engine's timer; it still fires and ends
        // here.
        if (!j || j->Stopped()) return;
        j->Finish();
        if (action) action();
    });
    return engine::RoutineHandle(job->state);
}

engine::RoutineHandle Telvar::AfterRealTime(engine::World& world, float delay, Action action) {
    Telvar* runner = Instance(world);
    const auto job = runner->NewJob();
    const std::weak_ptr<Job> weak = job;
    // Counts unscaled time, so it also fires while the time scale is 0.
    job->step = world.AfterRealTime(runner, delay, [weak, action = std::move(action)] {
        const auto j = weak.lock();
        if (!j || j->Stopped()) return;
        j->Finish();
        if (action) action();
    });
    return engine::RoutineHandle(job->state);
}

// Schedules a single physics step and calls itself again from there while the predicate holds. The
// functions are captured by copy because each round hands them on to the next.
void Telvar::ScheduleWhileStep(const std::weak_ptr<Job>& weak, Predicate predicate, Action action, Action callback) {
    const auto job = weak.lock();
    if (!job) return;
    job->step = GetWorld().AfterFixedStep(this, [this, weak, predicate, action, callback] {
        const auto j = weak.lock();
        if (!j || j->Stopped()) return;
        if (predicate && predicate()) {
            if (action) action();
            // The action may have cancelled the routine or cleared the runner, so the job is
            // tested again before another round.
            if (!j->Stopped()) ScheduleWhileStep(weak, predicate, action, callback);
        } else {
            j->Finish();
            if (callback) callback();
        }
    });
}

engine::RoutineHandle Telvar::While(engine::World& world, Predicate predicate, Action action, Action callback) {
    Telvar* runner = Instance(world);
    const auto job = runner->NewJob();
    const engine::RoutineHandle handle(job->state);
    // A predicate that is empty or false from the start runs the callback before the handle is
    // returned, and the action not at all.
    if (!(predicate && predicate())) {
        job->Finish();
        if (callback) callback();
        return handle;
    }
    if (action) action();
    if (!job->Stopped()) runner->ScheduleWhileStep(job, std::move(predicate), std::move(action), std::move(callback));
    return handle;
}

engine::RoutineHandle Telvar::When(engine::World& world, Predicate predicate, Action action) {
    Telvar* runner = Instance(world);
    const auto job = runner->NewJob();
    const std::weak_ptr<Job> weak = job;
    job->step = world.When(
        runner, [weak, predicate = std::move(predicate)] {
            // Reports true for a job that is gone or stopped, which ends the engine's polling; the
            // second closure repeats the test and then skips the action. An empty predicate does
            // not hold, so such a job waits until it is cancelled.
            const auto j = weak.lock();
            return !j || j->Stopped() || (predicate && predicate());
        },
        [weak, action = std::move(action)] {
            const auto j = weak.lock();
            if (!j || j->Stopped()) return;
            j->Finish();
            if (action) action();
        });
    return engine::RoutineHandle(job->state);
}

engine::RoutineHandle Telvar::DOCoroutine(engine::World& world, std::function<bool()> step) {
    Telvar* runner = Instance(world);
    const auto job = runner->NewJob();
    const std::weak_ptr<Job> weak = job;
    // Nothing runs during the call itself; a caller that needs an immediate first step makes it on
    // its own, as SoundManager::StartSequence does.
    job->step = world.EveryFrame(runner, [weak, step = std::move(step)] {
        const auto j = weak.lock();
        if (!j || j->Stopped()) {
            // After a cancel through the caller's handle the engine still runs this closure once
            // more, and here it takes itself off the schedule.
            if (j) j->step.Cancel();
            return;
        }
        if (!step || !step()) j->Finish();
    });
    return engine::RoutineHandle(job->state);
}

// The division makes duration come out in real seconds: 2 seconds at factor 4 are 0.5 seconds of
// game time, which last 2 real seconds at scale 0.25. A factor of 0 or less returns without
// running the callback.
void Telvar::SlowMotion(engine::World& world, float duration, float scaleFactor, Action callback) {
    if (scaleFactor <= 0.0f) return;
    For(
        world, duration / scaleFactor,
        [&world, scaleFactor] {
            engine::Time& time = world.GetTime();
            time.timeScale = 1.0f / scaleFactor;
            // The physics step shrinks with the time scale, 0.02 to 0.005 at factor 4, so the
            // number of steps per real second stays the same.
            time.fixedDeltaTime = time.timeScale * DefaultFixedDeltaTime;
        },
        [&world, callback = std::move(callback)] {
            engine::Time& time = world.GetTime();
            time.timeScale = 1.0f;
            time.fixedDeltaTime = DefaultFixedDeltaTime;
            if (callback) callback();
        });
}

void Telvar::LoadLevelAfterDelay(engine::World& world, std::string level, float delay) {
    // Normal speed returns at the call, not when the delay is over.
    world.GetTime().timeScale = 1.0f;
    Telvar* runner = Instance(world);
    const auto job = runner->NewJob();
    const std::weak_ptr<Job> weak = job;
    job->step = world.AfterRealTime(runner, delay, [runner, weak, level = std::move(level)] {
        const auto j = weak.lock();
        if (!j || j->Stopped()) return;
        j->Finish();
        // Ends the routines of the old scene before the new one loads. Other delayed loads are
        // among them, so the first to come due cancels the rest.
        runner->ClearRoutines();
        // Set before LoadScene so that the listener knows the name even if it is called during the
        // load; a failed load takes it back.
        runner->pendingScene = level;
        if (!runner->GetWorld().LoadScene(level)) runner->pendingScene.clear();
    });
}

engine::Color Telvar::RandomColor(engine::World& world) { return RandomColor(world, 1.0f, 1.0f, 1.0f, 1.0f); }

engine::Color Telvar::RandomColor(engine::World& world, float maxR, float maxG, float maxB, float minA) {
    std::mt19937& random = TelvarContext::Of(world).Random();
    auto range = [&random](float low, float high) {
        // The distribution requires low <= high, so a negative maximum gives a range from that
        // value up to 0.
        if (high < low) std::swap(low, high);
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const float r = range(0.0f, maxR);
    const float g = range(0.0f, maxG);
    const float b = range(0.0f, maxB);
    // An opaque colour takes no fourth draw from the shared generator.
    const float a = minA >= 1.0f ? 1.0f : range(minA, 1.0f);
    return {r, g, b, a};
}

int Telvar::RandomNumberLessValue(engine::World& world, int min, int max, int prohibedValue) {
    // The one range without an allowed value gives 0, which may lie outside it. In other cases at
    // least one value remains, so redrawing comes to an end: 1 to 3 without 2 repeats until it has
    // 1 or 3.
    if (min == max && max == prohibedValue) return 0;
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> pick(min, max);
    std::mt19937& random = TelvarContext::Of(world).Random();
    int value = pick(random);
    while (value == prohibedValue) value = pick(random);
    return value;
}

int Telvar::RandomNumberLessValues(engine::World& world, int min, int max, const std::vector<int>& prohibedValues) {
    // Unlike RandomNumberLessValue, this does not swap the bounds, and a range of one value also
    // gives 0.
    if (min >= max) return 0;
    bool anyFree = false;
    // Looks for one allowed value first, since the redraw below would not end without it. The
    // wider counter can step past max even when max is the largest int.
    for (long long v = min; v <= max && !anyFree; ++v) {
        anyFree = std::find(prohibedValues.begin(), prohibedValues.end(), static_cast<int>(v)) == prohibedValues.end();
    }
    if (!anyFree) {
        Debugger::Log(world, "The prohibed values list contains all number in the given range.");
        return 0;
    }
    std::uniform_int_distribution<int> pick(min, max);
    std::mt19937& random = TelvarContext::Of(world).Random();
    int value = pick(random);
    while (std::find(prohibedValues.begin(), prohibedValues.end(), value) != prohibedValues.end()) value = pick(random);
    return value;
}

engine::Color Telvar::HexToColor(engine::World& world, std::string_view hex) {
    std::string digits;
    for (const char c : hex) {
        // Drops '#' wherever it stands. Digits after the sixth are ignored, so an alpha pair has
        // no effect.
        if (c != '#') digits.push_back(c);
    }
    std::uint8_t channels[3] = {0, 0, 0};
    std::string failure;
    if (digits.size() < 6) failure = "expected six hexadecimal digits";
    for (int i = 0; i < 3 && failure.empty(); ++i) {
        const char* first = digits.data() + i * 2;
        const auto [end, ec] = std::from_chars(first, first + 2, channels[i], 16);
        // from_chars also succeeds on a partial read: "1G" gives 1 and stops after one character,
        // so the end is checked too. "#FF8000" reads as 255, 128, 0.
        if (ec != std::errc() || end != first + 2) failure = engine::Format("cannot read \"{0}\" at {1}", std::string(first, 2), i * 2);
    }
    if (!failure.empty()) {
        Debugger::LogError(world, "{0} is not a hexadecimal color {1}", hex, failure);
        return engine::Color::black();
    }
    return engine::Color32{channels[0], channels[1], channels[2], 255}.ToColor();
}

long long Telvar::TestPerformance(int iteration, const Action& task) {
    // steady_clock does not jump when the system time is changed.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iteration; ++i) {
        if (task) task();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The total of all runs, rounded down: 1.9 milliseconds give 1. An empty task times the bare
    // loop.
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

}  // namespace TelvarEngine
