#pragma once
// How the mouse and touch input take a block out of the tower. The game scene installs the game
// controller's RemoveBlock in its world, so the input components need not know the game.

#include <functional>

#include "platform/engine/core/WorldSystem.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tower {

class BlockRemoval final : public engine::WorldSystem {
public:
    std::function<void(engine::GameObject*)> remove;

    /// Calls the removal installed in `world` at the time of the call (nothing when there is none).
    static std::function<void(engine::GameObject*)> Of(engine::World& world);
};

}  // namespace tower
