#pragma once
// The framework's reads and writes of the program's local key-value settings. Without
// settings (or when a write fails) reads give the defaults and a failed write is logged.

#include <string_view>

namespace engine {
class World;
}

namespace TelvarEngine {

class LocalSettings {
public:
    static int GetInt(engine::World& world, std::string_view key, int defaultValue);
    static float GetFloat(engine::World& world, std::string_view key, float defaultValue);
    /// `operation` names the caller in the log line of a failed write.
    static bool SetInt(engine::World& world, std::string_view operation, std::string_view key, int value);
    static bool SetFloat(engine::World& world, std::string_view operation, std::string_view key, float value);
};

}  // namespace TelvarEngine
