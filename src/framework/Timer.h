#pragma once
// A countdown or progress bar on a filled UI image, with an optional label showing the value
// in whole seconds (Timer) or the percentage done (ProgressBar). The bar changes colour once
// three quarters of the run are over.

#include <functional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/ui/UIImage.h"
#include "platform/engine/ui/UIText.h"

namespace TelvarEngine {

class Timer final : public engine::Component {
public:
    enum class TimerType { Timer = 0, ProgressBar = 1 };
    static constexpr float ColorSwitchProgress = 0.75f;

    bool _help_ = false;  ///< authoring help, no effect at run time
    TimerType type = TimerType::Timer;
    engine::Ref<engine::UIImage> progressBar;
    engine::Ref<engine::UIText> label;
    float maxValue = 1.0f;  ///< seconds
    bool reverse = false;   ///< count down: the bar goes from full to empty
    bool startOnAwake = false;
    bool autoRestart = false;
    bool changeColor = true;
    engine::Color startsColor = engine::Color::green();
    engine::Color endsColor = engine::Color::red();
    engine::Event<> onEnd;

    /// A new object "Timer" carrying a timer with these settings.
    static Timer* NewTimer(engine::World& world, engine::UIImage* progress, float maxValue, bool reverse);
    static Timer* NewTimer(engine::World& world, engine::UIImage* progress, float maxValue, engine::UIText* label,
                           bool reverse);
    static Timer* NewTimer(engine::World& world, engine::UIImage* progress, float maxValue, engine::UIText* label,
                           std::function<void()> callback, bool reverse);

    void StartTimer();
    void StopTimer();
    void RestartTimer();
    void PauseTimer() { rate = 0.0f; }
    void ResumeTimer();
    void ResetTimer();
    void ResetTimer(float value);

    /// The current value in whole seconds.
    float RemainingTime() const { return remainingTime; }
    float Rate() const { return rate; }
    /// Progress of the run, 0..1 (and past 1 in its last frame).
    float Progress() const { return t; }
    bool IsRunning() const { return running; }

    void Awake() override;
    void Update() override;

private:
    void SetLabel(float value) const;
    void SetBarColor(engine::Color color) const;

    float remainingTime = 0.0f;
    float rate = 0.0f;
    float t = 0.0f;
    float from = 0.0f;
    float to = 1.0f;
    bool running = false;
};

}  // namespace TelvarEngine
