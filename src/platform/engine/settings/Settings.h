#pragma once
// Persistent key-value settings (int, float, string) in one file of the data folder.
// Every change is written at once and atomically; an unreadable or malformed file is
// reported once, its keys read as defaults, and the file is left alone until a value is set.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "../io/Result.h"

namespace engine {

class Settings {
public:
    /// Reads the file if it exists.
    explicit Settings(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    Status SetInt(std::string_view key, int value);
    Status SetFloat(std::string_view key, float value);
    Status SetString(std::string_view key, std::string_view value);
    Status DeleteKey(std::string_view key);
    Status DeleteAll();

    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, float, std::string>;
    Status Store(std::string_view key, Value value);
    Status Save() const;

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace engine
