#pragma once
// A timeline of input for tests and bots: actions on the Input system at given game times.
// Each runs just before the input poll of the first frame whose time has reached it, so its
// presses show in that very frame.

#include <functional>
#include <vector>

#include "../core/WorldSystem.h"
#include "../math/Vector2.h"
#include "Input.h"

namespace engine {

class ScriptedInput final : public WorldSystem {
public:
    explicit ScriptedInput(Input& input) : input(input) {}

    /// `seconds` of game time after the world began.
    void At(double seconds, std::function<void(Input&)> action);
    void TapKey(double seconds, KeyCode key, double holdSeconds = 0.05);
    /// Moves the mouse to `screen` (pixels, bottom-left origin), presses and releases.
    void Click(double seconds, Vector2 screen, MouseButton button = MouseButton::Left, double holdSeconds = 0.05);
    bool Done() const { return steps.empty(); }

    void AfterFixedSteps(World& world, float interpolation) override;

private:
    struct Step {
        double time = 0.0;
        long long order = 0;
        std::function<void(Input&)> action;
    };
    Input& input;
    std::vector<Step> steps;
    long long added = 0;
};

}  // namespace engine
