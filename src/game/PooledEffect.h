#pragma once
// Short-lived effects (a burst of sparks, a knock's sound) taken from the framework's pools
// rather than made and destroyed each time: an instance of a registered template is placed,
// used and given back to its pool when it is done.

#include <string_view>

#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tower {

class PooledEffect {
public:
    /// An active instance of the template `name` at `position` (world), given back to its pool
    /// after `seconds` of game time; null (and an error in the log) without such a template.
    /// The framework's runner gives it back, so it returns even when its caller is gone.
    static engine::GameObject* Take(engine::World& world, std::string_view name, engine::Vector3 position,
                                    float seconds);
};

}  // namespace tower
