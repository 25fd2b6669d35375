/*
 * Runs a progress value from 0 to 1 over maxValue seconds and shows it as the fill of a bar and
 * the text of a label, either of which may be absent. StartTimer fixes the direction and the rate,
 * Update advances the progress by that rate, and the first update that finds it already at 1 stops
 * the run and raises onEnd. Pausing only zeroes the rate, so a paused timer still counts as
 * running and picks up where it stood.
 */
#include "Timer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/text/Formatter.h"

namespace TelvarEngine {

namespace {

/// The shortest text that reads back as the value: 10 gives "10", 2.5 gives "2.5".
std::string NumberText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

Timer* Timer::NewTimer(engine::World& world, engine::UIImage* progress, float maxValue, bool reverse) {
    return NewTimer(world, progress, maxValue, nullptr, {}, reverse);
}

Timer* Timer::NewTimer(engine::World& world, engine::UIImage* progress, float maxValue, engine::UIText* label,
                       bool reverse) {
    return NewTimer(world, progress, maxValue, label, {}, reverse);
}

Timer* Timer::NewTimer(engine::World& world, engine::UIImage* progress, float maxValue, engine::UIText* label,
                       std::function<void()> callback, bool reverse) {
    // Awake reads the bar, label, length and direction, so the scope is held until they are
    // assigned. startOnAwake keeps its default of false here, so the timer waits for a call to
    // StartTimer.
    const engine::World::ConstructionScope scope(world);
    auto* timer = world.CreateGameObject("Timer")->AddComponent<Timer>();
    timer->progressBar = progress;
    timer->label = label;
    timer->maxValue = maxValue;
    timer->reverse = reverse;
    if (callback) timer->onEnd.Add(std::move(callback));
    return timer;
}

void Timer::Awake() {
    SetLabel(reverse ? maxValue : 0.0f);
    if (progressBar) {
        progressBar->type = engine::ImageType::Filled;
        progressBar->SetFillAmount(reverse ? 1.0f : 0.0f);
    }
    if (startOnAwake) {
        if (autoRestart) onEnd.Add([self = engine::Ref<Timer>(this)] {
            if (self) self->RestartTimer();
        });
        StartTimer();
    }
}

void Timer::StartTimer() {
    if (changeColor) SetBarColor(startsColor);
    from = reverse ? 1.0f : 0.0f;
    to = reverse ? 0.0f : 1.0f;
    t = 0.0f;
    ResumeTimer();
    running = true;
}

void Timer::StopTimer() { running = false; }

void Timer::RestartTimer() {
    StopTimer();
    ResetTimer();
    StartTimer();
}

// Progress per second: a run of 4 seconds gets 0.25. A length of zero or less gets 0, and Update
// ends such a run without using the rate.
void Timer::ResumeTimer() { rate = maxValue > 0.0f ? 1.0f / maxValue : 0.0f; }

void Timer::ResetTimer() {
    if (progressBar) progressBar->SetFillAmount(reverse ? 1.0f : 0.0f);
    remainingTime = reverse ? maxValue : 0.0f;
    SetLabel(remainingTime);
}

void Timer::ResetTimer(float value) {
    maxValue = value;
    ResetTimer();
}

void Timer::Update() {
    if (!running) return;
    if (t >= 1.0f) {
        // Cleared before the handlers run, so that one calling RestartTimer leaves the timer
        // running.
        running = false;
        onEnd.Invoke();
        return;
    }
    // A run of no length is over at once.
    t = maxValue > 0.0f ? t + rate * GetTime().deltaTime : 1.0f;
    const float value = from + (to - from) * std::min(t, 1.0f);
    if (progressBar) progressBar->SetFillAmount(value);
    // Counting down from 10, a quarter of the way through gives 0.75 * 10 = 7.5, kept as 7.
    remainingTime = std::trunc(value * maxValue);
    if (t >= ColorSwitchProgress && changeColor) SetBarColor(endsColor);
    if (!label) return;
    if (type == TimerType::ProgressBar) {
        label->text = engine::Format("{0}%", static_cast<int>(t * 100.0f));
    } else {
        label->text = NumberText(remainingTime);
    }
}

void Timer::SetLabel(float value) const {
    if (label) label->text = NumberText(value);
}

void Timer::SetBarColor(engine::Color color) const {
    if (progressBar) progressBar->color = color;
}

}  // namespace TelvarEngine
