/*
 * Checks how settings from defaults, a JSON file, the environment and command line flags are
 * merged, and how device details are resolved from the result. CommandLine writes what it parses
 * into a Config, which then answers typed lookups by layer. ResolveDeviceInfo combines a Config
 * with a Settings file that keeps the serial between runs. The tests share no state and work on
 * temporary files that they remove at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/device/DeviceInfo.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/settings/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The process id keeps test runs at the same time from using each other's files.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("config-test-" + std::to_string(::getpid()) + "-" + name);
}
}  // namespace

TEST(Config, FlagsOverEnvironmentOverFileOverDefaults) {
    const fs::path file = TempFile("layers.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Parse loads it.
    std::ofstream(file) << R"({"backend": "https://file/", "rooms": "file:1", "countdown": 10, "scene": {"bonus": 300}})";

    Config config;
    config.SetDefault("backend", "https://default/");
    config.SetDefault("rooms", "default:1");
    config.SetDefault("countdown", "15");
    config.SetDefault("data-dir", "/default");
    // The prefix is dropped, and the rest is lowercased with underscores as dashes:
    // BLOCKTOWER_DATA_DIR sets data-dir. OTHER lacks the prefix.
    const char* env[] = {"BLOCKTOWER_ROOMS=env:2", "BLOCKTOWER_DATA_DIR=/env", "OTHER=x", nullptr};
    CommandLine cli("blocktower", "test");
    cli.Option("backend", "backend URL");
    cli.Option("rooms", "room server");
    cli.Switch("headless", "no window");
    const std::string configFlag = "--config=" + file.string();
    // Covers a value after an equals sign, a value as the next argument, and a switch without a
    // value.
    const char* argv[] = {"blocktower", configFlag.c_str(), "--backend", "https://flag/", "--headless", nullptr};
    // The count of 5 leaves out the closing null pointer. An empty result means that parsing
    // succeeded.
    ASSERT_FALSE(cli.Parse(5, argv, env, config).has_value());

    EXPECT_EQ(config.GetString("backend"), "https://flag/");
    EXPECT_EQ(config.GetString("rooms"), "env:2");
    EXPECT_EQ(config.GetString("data-dir"), "/env");
    // The default is 15 and the file says 10. No flag or variable names this key, so the file
    // wins.
    EXPECT_EQ(config.GetInt("countdown"), 10);
    // A dot in the key reaches into the nested object of the file.
    EXPECT_EQ(config.GetInt("scene.bonus"), 300);
    EXPECT_TRUE(config.GetBool("headless"));
    EXPECT_FALSE(config.GetBool("missing"));
    EXPECT_EQ(config.SourceOf("countdown"), Config::Layer::File);
    fs::remove(file);
}

TEST(Config, BadFileAndBadNumbersFallBackWithAMessage) {
    const fs::path file = TempFile("bad.json");
    std::ofstream(file) << "{ not json";
    Config config;
    config.SetDefault("countdown", "15");
    LogCapture log;
    EXPECT_FALSE(config.LoadFile(file));
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_EQ(config.GetInt("countdown"), 15);
    config.SetFlag("countdown", "soon");
    // The text "soon" is no number, so the lookup gives 15 and logs the key.
    EXPECT_EQ(config.GetInt("countdown", 15), 15);
    EXPECT_TRUE(log.Contains("countdown"));
    EXPECT_TRUE(config.LoadFile(TempFile("absent.json"))) << "a missing file is no error";
    fs::remove(file);
}

TEST(DeviceInfo, LanguageSerialAndModelComeFromConfigOrInstallation) {
    struct Case { const char* locale; const char* expected; };
    // The part before the underscore decides, a full language name passes through, and C, POSIX or
    // an unknown code gives an empty string.
    const Case cases[] = {{"zh_CN.UTF-8", "Chinese"}, {"en_US.UTF-8", "English"}, {"de", "German"},
                          {"C", ""}, {"POSIX", ""}, {"Chinese", "Chinese"}, {"xx_YY", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DisplayLanguageOfLocale(c.locale), c.expected);
    }

    const fs::path file = TempFile("device-settings.json");
    // A leftover file could already hold a serial.
    fs::remove(file);
    Settings settings(file);
    Config config;
    config.SetFlag("language", "zh_TW");
    const DeviceInfo first = ResolveDeviceInfo(config, settings);
    EXPECT_FALSE(first.serial.empty());
    EXPECT_EQ(first.model, "");
    EXPECT_EQ(first.displayLanguage, "Chinese");
    // A second Settings reads from disk, so an equal serial proves that the first call stored it.
    Settings reopened(file);
    EXPECT_EQ(ResolveDeviceInfo(config, reopened).serial, first.serial) << "generated once per installation";
    config.SetFlag("serial", "PICO-123");
    config.SetFlag("model", "Pico Neo 3");
    const DeviceInfo flagged = ResolveDeviceInfo(config, reopened);
    EXPECT_EQ(flagged.serial, "PICO-123");
    EXPECT_EQ(flagged.model, "Pico Neo 3");
    fs::remove(file);
}
