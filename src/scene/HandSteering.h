#pragma once
// Steers the simulated headset's right hand with the keys a player would press: each frame it
// holds the arrow keys and W/S that bring a point of the hand (its grip point, or another point
// that rides on the hand, such as the index fingertip) toward a world point, and the left mouse
// button while the grip should be closed. The headset bots build towers and play with it.

#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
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
    /// The point brought to the target; none: the grip point.
    engine::Ref<engine::Transform> steered;

    /// The right hand's grip point (while holding, the held piece's centre), if the rig has one.
    const engine::Transform* GripPoint() const;
    /// Within a key step of the target on every axis.
    bool AtTarget() const;

    void Update() override;
    void OnDisable() override;

private:
    float Tolerance() const;
    const engine::Transform* SteeredPoint() const;
};

}  // namespace tower
