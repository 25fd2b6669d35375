#pragma once
// What the framework keeps once per world: the local settings it reads and writes, the
// editor switch, the logging level, the scene-changed notification, the random source and the
// recorded singletons. Held by the world, so separate worlds (and tests) never share it.
// The program hands it the local settings once: TelvarContext::Of(world).UseSettings(settings).

#include <memory>
#include <mutex>
#include <random>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/log/Log.h"

namespace engine {
class Component;
class Settings;
class World;
}  // namespace engine

namespace TelvarEngine {

#ifndef TELVAR_EDITOR_BUILD
#define TELVAR_EDITOR_BUILD 1
#endif
/// The desktop build is the editor variant; a device build sets TELVAR_EDITOR_BUILD to 0.
inline constexpr bool kEditorBuild = TELVAR_EDITOR_BUILD != 0;

class TelvarContext final : public engine::WorldSystem {
public:
    /// The world's context, added on first use.
    static TelvarContext& Of(engine::World& world);

    /// The local key-value settings; without them reads give defaults and writes fail.
    void UseSettings(std::shared_ptr<engine::Settings> settings) { localSettings = std::move(settings); }
    engine::Settings* LocalSettings() const { return localSettings.get(); }

    /// Whether the program runs inside the editor; starts as the build says.
    bool InsideEditor() const { return insideEditor; }
    void SetInsideEditor(bool value) { insideEditor = value; }

    engine::LogLevel LoggingType() const { return loggingType; }
    void SetLoggingType(engine::LogLevel value) { loggingType = value; }

    engine::Event<>& SceneChanged() { return sceneChanged; }
    std::mt19937& Random() { return random; }

    std::recursive_mutex& SingletonLock() { return singletonLock; }
    /// The recorded live instance of a singleton type, or nullptr.
    engine::Component* Recorded(std::type_index type) const;
    void Record(std::type_index type, engine::Component* instance);

private:
    std::shared_ptr<engine::Settings> localSettings;
    bool insideEditor = kEditorBuild;
    engine::LogLevel loggingType = engine::LogLevel::Info;
    engine::Event<> sceneChanged;
    std::mt19937 random{std::random_device{}()};
    std::recursive_mutex singletonLock;
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> recorded;
};

}  // namespace TelvarEngine
