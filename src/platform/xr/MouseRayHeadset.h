#pragma once
// The desktop headset of the mouse-and-keyboard game: the head is the main camera, the right hand
// sits on the mouse ray at an adjustable reach (the wheel), and the mouse buttons and keys stand
// for the controller's buttons:
//   left button  index trigger    right button  grip
//   E            A button         M             menu

#include "HeadsetSource.h"

namespace engine {
class World;
}

namespace xr {

class MouseRayHeadset final : public HeadsetSource {
public:
    static constexpr float DefaultReach = 0.5f;    ///< metres along the ray
    static constexpr float ReachPerScroll = 0.05f;  ///< metres per wheel step
    static constexpr float MinReach = 0.15f;
    static constexpr float MaxReach = 1.5f;

    /// Reads the world's Input system and main camera each frame.
    explicit MouseRayHeadset(const engine::World& world);

    HeadsetFrame Sample(float dt) override;
    float Reach() const { return reach; }

private:
    const engine::World& world;
    float reach = DefaultReach;
    HeadsetFrame last;
    bool sampled = false;
};

}  // namespace xr
