#pragma once
// A subsystem the frame loop drives (physics, input, networking, rendering), added to a World.

namespace engine {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    /// Physics step and contact notifications, once per fixed step after FixedUpdate.
    virtual void FixedStep(World& /*world*/, float /*fixedDeltaTime*/) {}
    virtual void PollInput(World& /*world*/) {}
    /// Room service and HTTP dispatch; their callbacks run here.
    virtual void Dispatch(World& /*world*/) {}
    virtual void Render(World& /*world*/) {}
    /// After the fixed steps of a frame, with the fraction of a fixed step left over (0..1).
    virtual void AfterFixedSteps(World& /*world*/, float /*interpolation*/) {}
};

}  // namespace engine
