#pragma once
// The framework's diagnostic log. It prints only inside the editor while the local setting
// "ENABLE_LOG" is 1 (its default); plain logs are also muted while the framework's logging
// type is the warning level. On a device it stays silent.

#include <string_view>

#include "platform/engine/text/Formatter.h"

namespace engine {
class World;
}

namespace TelvarEngine {

class Debugger {
public:
    static constexpr std::string_view EnableLogKey = "ENABLE_LOG";

    /// Inside the editor and "ENABLE_LOG" is 1.
    static bool IsEnabled(engine::World& world);

    static void Log(engine::World& world, std::string_view message);
    static void LogError(engine::World& world, std::string_view message);

    /// "{0}"-style patterns (the engine's message formatter).
    template <class... Args>
        requires(sizeof...(Args) > 0)
    static void Log(engine::World& world, std::string_view pattern, const Args&... args) {
        if (IsEnabled(world)) Log(world, engine::Format(pattern, args...));
    }
    template <class... Args>
        requires(sizeof...(Args) > 0)
    static void LogError(engine::World& world, std::string_view pattern, const Args&... args) {
        if (IsEnabled(world)) LogError(world, engine::Format(pattern, args...));
    }
};

}  // namespace TelvarEngine
