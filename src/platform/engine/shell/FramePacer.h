#pragma once
// Keeps frames at most `targetFps` a second and measures how long each really took.

#include <chrono>

namespace engine {

class FramePacer {
public:
    explicit FramePacer(double targetFps = 60.0);

    /// Sleeps out the rest of this frame's budget (if any), then returns the seconds since the
    /// previous call (capped at a quarter second, so a stall does not become one huge step).
    float NextFrame();
    void SetTargetFps(double fps);

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration interval;
    Clock::time_point last;
    Clock::time_point deadline;
};

}  // namespace engine
