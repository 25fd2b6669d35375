/*
 * Keeps settings as text in four maps, one per layer, and turns them into typed values on request.
 * Defaults, file, environment and flags each fill their own map, so the layers can be loaded in
 * any order; precedence is settled at lookup, where SourceOf searches from flags down to defaults.
 * Get then reads the text from the winning layer, and the typed getters convert it. A value that
 * fails to convert gives the caller's fallback, not the value of a lower layer.
 */
#include "Config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "../io/Files.h"
#include "../json/Json.h"
#include "../log/Log.h"

namespace engine {

namespace {

// Recurses with the path so far as prefix, so {"audio": {"volume": 0.5}} is stored as
// "audio.volume". An empty prefix marks the top level and adds no dot.
void Flatten(const Json& j, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out) {
    for (const auto& [key, value] : j.items()) {
        const std::string name = prefix.empty() ? key : prefix + "." + key;
        if (value.is_object()) {
            Flatten(value, name, out);
        } else if (value.is_string()) {
            out[name] = value.get<std::string>();
        } else if (value.is_boolean()) {
            out[name] = value.get<bool>() ? "true" : "false";
        } else if (!value.is_null()) {
            // Numbers and arrays are kept as their JSON text, so 8080 becomes "8080" and GetInt
            // can parse it. A null is skipped, which leaves the key to the lower layers.
            out[name] = value.dump();
        }
    }
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

void Config::SetDefault(std::string_view key, std::string value) { defaults.insert_or_assign(std::string(key), std::move(value)); }
void Config::SetFlag(std::string_view key, std::string value) { flags.insert_or_assign(std::string(key), std::move(value)); }

bool Config::LoadFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing
    // too.
    if (!std::filesystem::exists(path, ec)) return true;
    const auto text = ReadFileText(path);
    if (!text) {
        LogError("Config: cannot read {0}: {1}; using defaults", path.string(), text.error());
        return false;
    }
    const auto parsed = ParseJson(*text);
    if (!parsed || !parsed->is_object()) {
        LogError("Config: {0} is not a JSON object; using defaults", path.string());
        return false;
    }
    // Old values are dropped only after the new text has parsed, so a failed load leaves this
    // layer as it was.
    file.clear();
    Flatten(*parsed, "", file);
    return true;
}

std::string Config::EnvironmentName(std::string_view key, std::string_view prefix) {
    std::string name(prefix);
    for (const char c : key) {
        // "data-dir" and "data.dir" both give BLOCKTOWER_DATA_DIR. The cast to unsigned char is
        // needed because toupper is undefined for negative char values.
        name += (c == '-' || c == '.') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

void Config::LoadEnvironment(const char* const* envp, std::string_view prefix) {
    environment.clear();
    if (!envp) return;
    // Kept by variable name; matched to keys on lookup, since '-' and '.' both map to '_'.
    for (const char* const* e = envp; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.substr(0, prefix.size()) != prefix) continue;
        const size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        // Splits at the first '=', so a value may itself contain that sign: for "BLOCKTOWER_X=a=b"
        // the value is "a=b". An empty value is still stored and hides the file and default
        // layers.
        environment.insert_or_assign(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
}

const Config::Values& Config::LayerValues(Layer layer) const {
    switch (layer) {
        case Layer::Default: return defaults;
        case Layer::File: return file;
        case Layer::Environment: return environment;
        case Layer::Flag: return flags;
    }
    return defaults;
}

std::optional<Config::Layer> Config::SourceOf(std::string_view key) const {
    if (flags.find(key) != flags.end()) return Layer::Flag;
    if (environment.find(EnvironmentName(key)) != environment.end()) return Layer::Environment;
    if (file.find(key) != file.end()) return Layer::File;
    if (defaults.find(key) != defaults.end()) return Layer::Default;
    return std::nullopt;
}

std::optional<std::string> Config::Get(std::string_view key) const {
    const auto layer = SourceOf(key);
    if (!layer) return std::nullopt;
    const auto& values = LayerValues(*layer);
    // The environment map is keyed by variable name and the others by the plain key. The iterator
    // needs no end check because SourceOf has just found the same name in the same map.
    const auto it = values.find(*layer == Layer::Environment ? EnvironmentName(key) : std::string(key));
    return it->second;
}

std::string Config::GetString(std::string_view key, std::string_view fallback) const {
    const auto v = Get(key);
    return v ? *v : std::string(fallback);
}

int Config::GetInt(std::string_view key, int fallback) const {
    const auto v = Get(key);
    if (!v) return fallback;
    int out = 0;
    const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // from_chars stops at the first character it cannot use, so the end pointer must be compared
    // as well: "12px" parses 12 but is rejected. Overflow is reported through ec, and a leading
    // space or '+' is refused.
    if (ec != std::errc() || ptr != v->data() + v->size()) {
        LogWarning("Config: {0} = \"{1}\" is not a whole number; using {2}", key, *v, fallback);
        return fallback;
    }
    return out;
}

float Config::GetFloat(std::string_view key, float fallback) const {
    const auto v = Get(key);
    if (!v) return fallback;
    char* end = nullptr;
    const float out = std::strtof(v->c_str(), &end);
    // Empty text needs its own test, since strtof then leaves end on the terminator as if all had
    // been read. The isfinite test turns away "inf", "nan" and overflowing values such as "1e99".
    if (v->empty() || *end != '\0' || !std::isfinite(out)) {
        LogWarning("Config: {0} = \"{1}\" is not a number; using {2}", key, *v, fallback);
        return fallback;
    }
    return out;
}

bool Config::GetBool(std::string_view key, bool fallback) const {
    const auto v = Get(key);
    if (!v) return fallback;
    const std::string s = Lower(*v);
    if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
    if (s == "0" || s == "false" || s == "no" || s == "off") return false;
    LogWarning("Config: {0} = \"{1}\" is not true or false; using {2}", key, *v, fallback ? "true" : "false");
    return fallback;
}

std::filesystem::path Config::DefaultFile() {
    // A variable that is set but empty is treated like an unset one, here and for HOME below. With
    // neither, the path is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "blocktower" / "config.json";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "blocktower" / "config.json";
}

}  // namespace engine
