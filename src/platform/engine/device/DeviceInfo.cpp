/*
 * Builds a DeviceInfo by asking the config first and filling gaps from elsewhere: the serial from
 * the settings or a fresh random one, the language from the POSIX locale variables. Language codes
 * become English names through a fixed table.
 */
#include "DeviceInfo.h"

#include <array>
#include <cstdlib>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "../config/Config.h"
#include "../settings/Settings.h"

namespace engine {

namespace {

constexpr std::string_view serialKey = "DeviceSerial";

// The 40 must follow the number of rows: a surplus row does not compile, and a missing one leaves
// a pair of empty strings.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> languageNames = {{
    {"en", "English"}, {"fr", "French"}, {"es", "Spanish"}, {"it", "Italian"}, {"de", "German"},
    {"ko", "Korean"}, {"zh", "Chinese"}, {"ja", "Japanese"}, {"ru", "Russian"}, {"pt", "Portuguese"},
    {"pl", "Polish"}, {"bn", "Bengali"}, {"bs", "Bosnian"}, {"ca", "Catalan"}, {"cs", "Czech"},
    {"cy", "Welsh"}, {"da", "Danish"}, {"fi", "Finnish"}, {"hi", "Hindi"}, {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"in", "Indonesian"}, {"id", "Indonesian"}, {"nl", "Dutch"}, {"sk", "Slovak"},
    {"sq", "Albanian"}, {"sr", "Serbian"}, {"sv", "Swedish"}, {"sw", "Swahili"}, {"ta", "Tamil"},
    {"th", "Thai"}, {"tr", "Turkish"}, {"vi", "Vietnamese"}, {"ar", "Arabic"}, {"el", "Greek"},
    {"he", "Hebrew"}, {"nb", "Norwegian Bokmål"}, {"ro", "Romanian"}, {"uk", "Ukrainian"}, {"fa", "Persian"},
}};

// Gives 16 characters: "PC" and 14 random hexadecimal digits.
std::string GenerateSerial() {
    std::random_device rd;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string serial = "PC";
    for (int i = 0; i < 14; ++i) serial += "0123456789ABCDEF"[digit(rd)];
    return serial;
}

}  // namespace

std::string DisplayLanguageOfLocale(std::string_view locale) {
    // Without a separator, find_first_of yields npos and substr keeps the whole text, so "fr"
    // works as well as "fr_CA.UTF-8".
    const size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [k, name] : languageNames) {
        if (k == code) return std::string(name);
    }
    // A name given as is ("Chinese") stays.
    for (const auto& [k, name] : languageNames) {
        // Compares the untouched input, so case matters here: "Chinese" matches, "chinese" does
        // not.
        if (name == locale) return std::string(name);
    }
    return {};
}

std::string DefaultLocaleName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string counts as unset and the next one is tried.
        if (const char* v = std::getenv(var); v && *v) return v;
    }
    return {};
}

DeviceInfo ResolveDeviceInfo(const Config& config, Settings& settings) {
    DeviceInfo info;
    info.serial = config.GetString("serial");
    if (info.serial.empty()) {
        info.serial = settings.GetString(serialKey);
        if (info.serial.empty()) {
            info.serial = GenerateSerial();
            // Stored so that later calls find the same serial; one given in the config is not
            // written to the settings.
            settings.SetString(serialKey, info.serial);
        }
    }
    info.model = config.GetString("model");
    const std::string language = config.GetString("language");
    info.displayLanguage = DisplayLanguageOfLocale(language.empty() ? DefaultLocaleName() : language);
    info.displayLanguageGiven = !language.empty();
    return info;
}

}  // namespace engine
