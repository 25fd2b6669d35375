#pragma once
// A reference to a scene by its registered name; empty when none is set.

#include <optional>
#include <string>
#include <utility>

namespace TelvarEngine {

class Scene {
public:
    Scene() = default;
    explicit Scene(std::string name) : sceneName(std::move(name)) {}

    /// The scene's name, or none when no scene is set.
    std::optional<std::string> SceneName() const {
        if (sceneName.empty()) return std::nullopt;
        return sceneName;
    }

private:
    std::string sceneName;
};

}  // namespace TelvarEngine
