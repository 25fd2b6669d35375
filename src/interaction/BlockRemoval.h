#pragma once
// The game controller's block removal, for the mouse and touch input components.

#include <functional>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tower {

/// Calls GameController::RemoveBlock of `world`'s controller (nothing when there is none).
std::function<void(engine::GameObject*)> GameControllerRemoval(engine::World& world);

}  // namespace tower
