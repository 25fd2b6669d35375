/*
 * Gives the localization tests isolated worlds to run in. Languages built by MakeLanguage go into
 * a StoreWorld, whose template holds them until something instantiates it and so creates the
 * store. Temporary paths come from FreshFolder, so worlds share neither settings nor flags.
 */
#pragma once
// A world with local settings in a fresh temporary file and, when languages are given, a store
// template that registers copies of them.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "framework/TelvarContext.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/core/World.h"
#include "platform/engine/settings/Settings.h"

namespace localization_test {

using TelvarEngine::Localization::Language;
using TelvarEngine::Localization::LocalizedLanguage;

// The process id keeps parallel test programs apart and the counter keeps calls within one program
// apart. Leftovers of an earlier process with the same id are deleted first.
inline std::filesystem::path FreshFolder() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() / "telvar-localization-tests" /
                     (std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::shared_ptr<LocalizedLanguage> MakeLanguage(Language language,
                                                       std::vector<std::pair<std::string, std::string>> strings) {
    auto result = std::make_shared<LocalizedLanguage>();
    // The folder is empty, so the language gets its name and code but no flag.
    result->SetLanguage(language, FreshFolder());
    for (auto& [key, value] : strings) result->SetString(key, value);
    return result;
}

struct StoreWorld {
    engine::World world;
    std::shared_ptr<engine::Settings> settings;

    StoreWorld() : settings(std::make_shared<engine::Settings>(FreshFolder() / "settings.json")) {
        TelvarEngine::TelvarContext::Of(world).UseSettings(settings);
        TelvarEngine::TelvarContext::Of(world).SetInsideEditor(true);
    }
    explicit StoreWorld(std::vector<std::shared_ptr<LocalizedLanguage>> languages) : StoreWorld() {
        world.Templates().Register(std::string(TelvarEngine::Localization::VEKLocalization::PrefabName),
                                   [languages](engine::GameObject& root) {
                                       auto* store = root.AddComponent<TelvarEngine::Localization::VEKLocalization>();
                                       for (const auto& l : languages) store->AddLanguage(std::make_shared<LocalizedLanguage>(*l));
                                   });
    }
};

}  // namespace localization_test
