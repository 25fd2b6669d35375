#pragma once
// The ray from the main camera through the mouse pointer.

#include <optional>

#include "../math/Ray.h"

namespace engine {

class World;

/// Empty when the world has no main camera or no Input system.
std::optional<Ray> MouseRayFromMainCamera(const World& world);

}  // namespace engine
