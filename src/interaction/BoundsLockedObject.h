#pragma once
// Keeps an object inside the headset's play area, at its authored offset from the player
// where the area allows it.

#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace tower {

class BoundaryEnforcer;

class BoundsLockedObject : public engine::Component {
public:
    /// The camera rig the offset is measured from.
    engine::Transform* m_playerOrigin = nullptr;
    BoundaryEnforcer* m_enforcer = nullptr;

    void RefreshDisplay();
    /// Takes the offset from where the object is now (it was carried) and keeps that inside the area.
    void LockWhereItIs();

    void Start() override;

private:
    engine::Vector3 m_initialOffset;
    std::optional<engine::Bounds> m_bounds;
};

}  // namespace tower
