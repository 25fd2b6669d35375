/*
 * Paces frames against a running deadline instead of a fixed sleep, so a slight oversleep shortens
 * the next wait rather than adding up.
 */
#include "FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

FramePacer::FramePacer(double targetFps) : last(Clock::now()), deadline(last) { SetTargetFps(targetFps); }

void FramePacer::SetTargetFps(double fps) {
    // Zero or less removes the cap through an empty interval.
    interval = fps > 0.0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                         : Clock::duration::zero();
}

float FramePacer::NextFrame() {
    // At 50 fps the deadline moves 20 ms on, so 12 ms of work leaves 8 ms to sleep.
    deadline += interval;
    const Clock::time_point now = Clock::now();
    if (deadline > now) {
        std::this_thread::sleep_until(deadline);
    } else {
        deadline = now;  // behind: do not try to catch up by rushing frames
    }
    const Clock::time_point end = Clock::now();
    const float seconds = std::chrono::duration<float>(end - last).count();
    last = end;
    return std::min(seconds, 0.25f);
}

}  // namespace engine
