#pragma once
// The store's content, read from a folder: "localization.json" names the master key lists,
// the next scene and the language files; each language file holds one language's texts and
// the relative paths of its clips and sprites. A missing or malformed language file is logged
// with its path and that language stays unregistered; a clip or sprite that cannot be read is
// logged and left out. The program registers the store's template once at start-up:
// LocalizationContent::RegisterPrefab(world).
//
//   localization.json: {"nextScene": "", "loadSceneDelay": 3, "stringKeys": [...],
//                       "audioKeys": [...], "spriteKeys": [...], "languages": ["english.json"]}
//   english.json:      {"language": "English", "strings": {"Robot": "Robot"},
//                       "audio": {"Hello": "audio/english/hello.wav"},
//                       "sprites": {"Users": "sprites/english/users.png"}}

#include <filesystem>

#include "VEKLocalization.h"

namespace TelvarEngine::Localization {

class LocalizationContent {
public:
    static constexpr const char* ManifestFile = "localization.json";

    /// The shipped content: content/localization.
    static std::filesystem::path DefaultFolder();
    /// Fills the store from the folder; the number of languages registered.
    static int LoadInto(VEKLocalization& store, const std::filesystem::path& folder);
    /// Registers the "VEKLocalizationPrefab" template: a store filled from the folder.
    static void RegisterPrefab(engine::World& world, const std::filesystem::path& folder = DefaultFolder());
};

}  // namespace TelvarEngine::Localization
