/*
 * Keeps a list of timed actions sorted by time and runs those that are due against the Input
 * system. TapKey and Click are built from At, as a press step and a later release step.
 */
#include "ScriptedInput.h"

#include <algorithm>

#include "../core/World.h"

namespace engine {

void ScriptedInput::At(double seconds, std::function<void(Input&)> action) {
    steps.push_back({seconds, added++, std::move(action)});
    // The stable sort keeps steps of equal time in the order they were added.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
}

void ScriptedInput::TapKey(double seconds, KeyCode key, double holdSeconds) {
    At(seconds, [key](Input& i) { i.PressKey(key); });
    At(seconds + holdSeconds, [key](Input& i) { i.ReleaseKey(key); });
}

void ScriptedInput::Click(double seconds, Vector2 screen, MouseButton button, double holdSeconds) {
    At(seconds, [screen, button](Input& i) {
        i.MoveMouse(screen);
        i.PressMouseButton(button);
    });
    At(seconds + holdSeconds, [button](Input& i) { i.ReleaseMouseButton(button); });
}

void ScriptedInput::AfterFixedSteps(World& world, float) {
    const double now = world.GetTime().time + 1e-6;  // frames of float seconds add up a little short
    size_t due = 0;
    while (due < steps.size() && steps[due].time <= now) ++due;
    // Due steps leave the list before any runs, because an action may call At and so change
    // `steps`. A step added that way waits for a later call, even if its time has already passed.
    std::vector<Step> running(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.begin() + static_cast<std::ptrdiff_t>(due)));
    steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(due));
    for (Step& s : running) s.action(input);
}

}  // namespace engine
