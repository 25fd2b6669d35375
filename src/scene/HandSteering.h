#pragma once
// Steers the simulated headset's right hand with the keys a player would press: each frame it
// holds the arrow keys and W/S that bring the hand's grip point toward a world point, and the
// left mouse button while the grip should be closed. The headset bot builds towers with it.

#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Input;
class Transform;
}  // namespace engine

namespace tower {

class HandSteering final : public engine::Component {
public:
    engine::Input* input = nullptr;
    /// Where the right hand's grip point should go; none lets the movement keys go.
    std::optional<engine::Vector3> target;
    bool grip = false;

    /// The right hand's grip point (while holding, the held piece's centre), if the rig has one.
    const engine::Transform* GripPoint() const;
    /// Within a key step of the target on every axis.
    bool AtTarget() const;

    void Update() override;
    void OnDisable() override;

private:
    float Tolerance() const;
};

}  // namespace tower
