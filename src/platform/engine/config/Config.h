#pragma once
// Layered configuration: built-in defaults < config file < environment < command-line flags.
// Keys are the long flag names ("backend", "data-dir"); the environment spells them
// BLOCKTOWER_BACKEND, BLOCKTOWER_DATA_DIR; the config file is a JSON object of the same keys.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Config {
public:
    enum class Layer { Default, File, Environment, Flag };

    void SetDefault(std::string_view key, std::string value);
    void SetFlag(std::string_view key, std::string value);
    /// Reads a JSON object of keys; nested objects give "outer.inner" keys. A missing file is
    /// fine; an unreadable or malformed one is logged with its path and ignored.
    bool LoadFile(const std::filesystem::path& file);
    /// Takes the environment's BLOCKTOWER_* variables (envp as main() gets it, or environ).
    void LoadEnvironment(const char* const* envp, std::string_view prefix = "BLOCKTOWER_");

    std::optional<std::string> Get(std::string_view key) const;
    std::optional<Layer> SourceOf(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// A value that is not a number logs a warning and gives the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    /// "1", "true", "yes", "on" (any case) are true; "0", "false", "no", "off" false.
    bool GetBool(std::string_view key, bool fallback = false) const;

    /// The environment variable that stands for a key.
    static std::string EnvironmentName(std::string_view key, std::string_view prefix = "BLOCKTOWER_");
    /// $XDG_CONFIG_HOME/blocktower/config.json, else ~/.config/blocktower/config.json.
    static std::filesystem::path DefaultFile();

private:
    using Values = std::map<std::string, std::string, std::less<>>;
    const Values& LayerValues(Layer layer) const;

    Values defaults;
    Values file;
    Values environment;
    Values flags;
};

}  // namespace engine
