#pragma once
// Localized texts for the game's messages: "" when the key has no text.

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace tower {

std::string GetValueOf(engine::World& world, std::string_view key);

}  // namespace tower
