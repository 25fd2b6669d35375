/*
 * Holds the settings in a map that the constructor fills from a JSON file; the getters then answer
 * from memory alone. Setters go through Store and deletions edit the map directly, and both end in
 * Save, which rewrites the whole file. The map is changed before the write, so a failed write
 * returns its error while the new state stays in memory. The stored type counts in a lookup: a
 * getter for another type gives the caller's default.
 */
#include "Settings.h"

#include <system_error>

#include "../io/Files.h"
#include "../json/Json.h"
#include "../log/Log.h"

namespace engine {

Settings::Settings(std::filesystem::path file_) : file(std::move(file_)) {
    std::error_code ec;
    // A missing file is no error, so nothing is logged. The error_code form also turns a failed
    // check into "not there" instead of an exception.
    if (!std::filesystem::exists(file, ec)) return;
    const auto text = ReadFileText(file);
    if (!text) {
        LogError("Settings: cannot read {0}: {1}; using defaults", file.string(), text.error());
        return;
    }
    const auto parsed = ParseJson(*text);
    if (!parsed || !parsed->is_object()) {
        LogError("Settings: {0} is malformed; using defaults", file.string());
        return;
    }
    for (const auto& [key, entry] : parsed->items()) {
        // The spelling of a number in the file picks its type: 3 loads as an int, 3.0 as a float.
        if (entry.is_number_integer()) {
            values.emplace(key, static_cast<int>(entry.get<long long>()));
        } else if (entry.is_number_float()) {
            values.emplace(key, entry.get<float>());
        } else if (entry.is_string()) {
            values.emplace(key, entry.get<std::string>());
        } else {
            LogWarning("Settings: {0}: key {1} has no int, float or string value; ignored", file.string(), key);
        }
    }
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

// Number types are not converted: a key stored as int 3 gives defaultValue here, not 3.0.
float Settings::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values.find(key);
    if (it != values.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

// True whatever the stored type, so a getter may still return its default for a key that exists.
bool Settings::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

Status Settings::SetInt(std::string_view key, int value) { return Store(key, value); }
Status Settings::SetFloat(std::string_view key, float value) { return Store(key, value); }
Status Settings::SetString(std::string_view key, std::string_view value) { return Store(key, std::string(value)); }

Status Settings::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    // Deleting an absent key counts as success and leaves the file untouched.
    if (it == values.end()) return {};
    values.erase(it);
    return Save();
}

Status Settings::DeleteAll() {
    values.clear();
    return Save();
}

Status Settings::Store(std::string_view key, Value value) {
    values.insert_or_assign(std::string(key), std::move(value));
    return Save();
}

Status Settings::Save() const {
    Json j = Json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        if (const auto* f = std::get_if<float>(&entry.second)) {
            j[key] = json_detail::FloatForJson(*f);
        } else if (const auto* i = std::get_if<int>(&entry.second)) {
            j[key] = *i;
        } else {
            j[key] = std::get<std::string>(entry.second);
        }
    }
    auto written = WriteFileAtomic(file, j.dump(2));
    if (!written) LogError("Settings: {0}", written.error());
    return written;
}

}  // namespace engine
