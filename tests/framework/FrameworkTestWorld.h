#pragma once
// A test world for the framework facilities: silent-device audio, scripted input and the
// framework's local settings in a fresh file.

#include <filesystem>
#include <memory>
#include <string>

#include "framework/TelvarContext.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/settings/Settings.h"

namespace telvar_test {

inline std::filesystem::path FreshSettingsFile(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "telvar-facilities-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / (name + ".json");
    std::filesystem::remove(file);
    return file;
}

struct FrameworkWorld {
    explicit FrameworkWorld(const std::string& settingsName)
        : settingsFile(FreshSettingsFile(settingsName)), settings(std::make_shared<engine::Settings>(settingsFile)) {
        world.AddSystem<engine::AudioSystem>();
        input = world.AddSystem<engine::Input>();
        TelvarEngine::TelvarContext::Of(world).UseSettings(settings);
    }

    /// Presses and releases keys within the next frame.
    void Tap(std::initializer_list<engine::KeyCode> keys) {
        for (const auto key : keys) {
            input->PressKey(key);
            input->ReleaseKey(key);
        }
    }

    std::filesystem::path settingsFile;
    std::shared_ptr<engine::Settings> settings;
    engine::World world;
    engine::Input* input = nullptr;
};

}  // namespace telvar_test
