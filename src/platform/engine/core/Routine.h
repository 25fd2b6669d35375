#pragma once
// Handle of a scheduled routine (see World's After, AfterRealTime, When, EveryFrame).

#include <memory>

namespace engine {

struct RoutineState {
    bool cancelled = false;
    bool finished = false;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state(std::move(state)) {}

    void Cancel() const {
        if (state) state->cancelled = true;
    }
    /// True while the routine may still run.
    bool Active() const { return state && !state->cancelled && !state->finished; }

private:
    std::shared_ptr<RoutineState> state;
};

}  // namespace engine
