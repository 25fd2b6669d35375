#pragma once
// The device bridge: build serial and model, and the display language of the default locale
// worded in English ("English", "Chinese"). On the desktop they come from the config
// (flags, environment, config file); the serial falls back to one generated per installation.

#include <string>
#include <string_view>

namespace engine {

class Config;
class Settings;

struct DeviceInfo {
    std::string serial;           ///< empty when the platform gives none
    std::string model;            ///< empty when the platform gives none
    std::string displayLanguage;  ///< empty when there is no default locale
    bool displayLanguageGiven = false;  ///< asked for in the config, not taken from the locale
};

/// Config keys "serial", "model", "language" (a code such as "zh_CN" or a name such as
/// "Chinese"); else the per-installation serial in `settings` and the POSIX locale variables.
DeviceInfo ResolveDeviceInfo(const Config& config, Settings& settings);

/// English name of a locale's language: "zh_CN.UTF-8" -> "Chinese"; empty for "C", "POSIX" or
/// an unknown code.
std::string DisplayLanguageOfLocale(std::string_view locale);

/// The locale the process runs in, from LC_ALL, LC_MESSAGES or LANG, in that order.
std::string DefaultLocaleName();

}  // namespace engine
