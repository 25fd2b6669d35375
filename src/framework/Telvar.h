#pragma once
// The framework's runner: timed routines that run on its own long-lived object (so they outlive
// the objects that start them), delayed scene loads with a scene-changed notification, the
// framework log switch, and small helpers (random numbers and colours, hex colours, timing).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DesignPatterns/Singleton.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/io/Result.h"
#include "platform/engine/math/Color.h"

namespace engine {
class Button;
}

namespace TelvarEngine {

class Telvar final : public DesignPatterns::Singleton<Telvar> {
public:
    static constexpr std::string_view TypeName = "TelvarEngine.Telvar";
    static constexpr std::string_view Version = "1.2.0";
    static constexpr float DefaultFixedDeltaTime = 0.02f;  ///< seconds

    using Action = std::function<void()>;
    using Predicate = std::function<bool()>;

    /// Starts the runner of this world (creating it when needed); starting twice does nothing.
    static void StartEngine(engine::World& world);
    /// Stops every routine of the runner.
    static void Clear(engine::World& world);

    /// The local setting "ENABLE_LOG" is 1 (default 1) and the program runs inside the editor.
    static bool EnableLog(engine::World& world);
    static engine::Status SetEnableLog(engine::World& world, bool enabled);
    /// While it is the warning level, plain framework logs are muted.
    static engine::LogLevel LoggingType(engine::World& world);
    static void SetLoggingType(engine::World& world, engine::LogLevel level);
    /// Raised after each scene load made through the runner.
    static engine::Event<>& onSceneChanged(engine::World& world);

    static bool IsPaused(engine::World& world);
    static void SetPaused(engine::World& world, bool paused);
    /// Paused, or the time scale is 0.
    static bool IsOnPause(engine::World& world);

    /// Runs `action` at once and then every frame until `duration` seconds of game time have
    /// passed since the call; then `callback` once.
    static engine::RoutineHandle For(engine::World& world, float duration, Action action, Action callback = {});
    /// As For, in real (unscaled) seconds.
    static engine::RoutineHandle ForRealTime(engine::World& world, float duration, Action action,
                                             Action callback = {});
    static engine::RoutineHandle After(engine::World& world, float delay, Action action);
    static engine::RoutineHandle AfterRealTime(engine::World& world, float delay, Action action);
    /// Tests `predicate` at once and after every physics step: runs `action` while it holds,
    /// `callback` the first time it fails.
    static engine::RoutineHandle While(engine::World& world, Predicate predicate, Action action,
                                       Action callback = {});
    /// Runs `action` once in the first frame in which `predicate` holds.
    static engine::RoutineHandle When(engine::World& world, Predicate predicate, Action action);
    /// Any routine: `step` runs once a frame until it returns false.
    static engine::RoutineHandle DOCoroutine(engine::World& world, std::function<bool()> step);
    /// Slows the game by `scaleFactor` for duration / scaleFactor seconds of game time.
    static void SlowMotion(engine::World& world, float duration, float scaleFactor, Action callback = {});
    /// Loads the scene named `level` after `delay` seconds of real time.
    static void LoadLevelAfterDelay(engine::World& world, std::string level, float delay);

    /// Each click of `button` runs `onPauseIn` while paused, else `onPauseOut`.
    static void AddPauseListener(engine::World& world, engine::Button& button, Action onPauseIn, Action onPauseOut);
    /// Clicks of `pauseBtn` run `onPauseIn`, clicks of `resumeBtn` run `onPauseOut`.
    static void AddPauseListener(engine::Button& pauseBtn, engine::Button& resumeBtn, Action onPauseIn,
                                 Action onPauseOut);

    static engine::Color RandomColor(engine::World& world);
    static engine::Color RandomColor(engine::World& world, float maxR, float maxG, float maxB, float minA);
    /// Uniform in min..max (both included), never `prohibedValue`.
    static int RandomNumberLessValue(engine::World& world, int min, int max, int prohibedValue);
    static int RandomNumberLessValues(engine::World& world, int min, int max, const std::vector<int>& prohibedValues);
    /// Six hex digits (red, green, blue), with or without '#'; black when it cannot be read.
    static engine::Color HexToColor(engine::World& world, std::string_view hex);
    /// Whole milliseconds that `iteration` runs of `task` take.
    static long long TestPerformance(int iteration, const Action& task);

    bool IsStarted() const { return isStarted; }

    void Awake() override;
    void OnDestroy() override;

private:
    struct Job;

    void StartRunner();
    void ClearRoutines();
    std::shared_ptr<Job> NewJob();
    engine::RoutineHandle RunFor(float duration, bool realTime, Action action, Action callback);
    void ScheduleWhileStep(const std::weak_ptr<Job>& job, Predicate predicate, Action action, Action callback);
    void OnWorldSceneLoaded(const std::string& name);

    std::vector<std::shared_ptr<Job>> jobs;
    std::string pendingScene;
    int sceneListener = 0;
    bool isStarted = false;
    bool isPaused = false;
};

}  // namespace TelvarEngine
