/*
 * Fills a store from a manifest and the language files it lists. A bad manifest ends the load
 * before the store is touched, a bad language file costs only that language, and an unreadable
 * clip or picture costs only its own entry. The shape of a file is checked before its values are
 * used, so the later loops can convert strings without testing them again. Paths from the manifest
 * and from the language files pass through the same folder check.
 */
#include "LocalizationContent.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/device/DataFolder.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/json/Json.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/picture/PictureCodec.h"

namespace TelvarEngine::Localization {

namespace {

using engine::Json;

// Content paths stay inside the content folder.
std::optional<std::filesystem::path> ContentPath(const std::filesystem::path& folder, const std::string& relative) {
    const std::filesystem::path path(relative);
    // Joining with an absolute path would discard the folder altogether. The root name test also
    // catches a Windows path such as "C:hello.wav", which is not absolute but names a drive.
    if (relative.empty() || path.is_absolute() || path.has_root_name()) return std::nullopt;
    for (const auto& part : path) {
        // Whole path parts are compared, so "audio/../hello.wav" is refused even though it would
        // resolve inside the folder, while a file named "a..b.wav" passes.
        if (part == "..") return std::nullopt;
    }
    return folder / path;
}

// Read, parse and shape errors come back through the same result, so a caller needs one check and
// one log line for all three.
engine::Result<Json> ReadObject(const std::filesystem::path& file) {
    const auto text = engine::ReadFileText(file);
    if (!text) return engine::Result<Json>::Failure(text.error());
    auto parsed = engine::ParseJson(*text);
    if (!parsed) return engine::Result<Json>::Failure(parsed.error());
    // A list or a bare number is valid JSON too, but the callers look members up by name.
    if (!parsed->is_object()) return engine::Result<Json>::Failure("not a JSON object");
    return std::move(*parsed);
}

// A JSON object of string values, or an error.
engine::Status CheckStringTable(const Json& root, const char* name) {
    const auto it = root.find(name);
    // An absent table is allowed and counts as empty.
    if (it == root.end()) return {};
    if (!it->is_object()) return engine::Status::Failure(std::string("\"") + name + "\" is not an object");
    for (const auto& [key, value] : it->items()) {
        // The message names the exact entry: a number under "Robot" in "strings" is reported as
        // "strings.Robot" is not a string.
        if (!value.is_string()) return engine::Status::Failure(std::string("\"") + name + "." + key + "\" is not a string");
    }
    return {};
}

// A missing list gives an empty one, but a single non-string element fails the whole list instead
// of being dropped.
engine::Result<std::vector<std::string>> StringList(const Json& root, const char* name) {
    std::vector<std::string> out;
    const auto it = root.find(name);
    if (it == root.end()) return out;
    if (!it->is_array()) return engine::Result<std::vector<std::string>>::Failure(std::string("\"") + name + "\" is not a list");
    for (const auto& value : *it) {
        if (!value.is_string()) {
            return engine::Result<std::vector<std::string>>::Failure(std::string("\"") + name + "\" holds a non-string");
        }
        out.push_back(value.get<std::string>());
    }
    return out;
}

// Returns null when the file is rejected. The checks that can reject it come before the result is
// created, so after that point only single clips and sprites can be left out.
std::shared_ptr<LocalizedLanguage> LoadLanguage(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const auto root = ReadObject(file);
    if (!root) {
        engine::LogError("LoadLocalization(): cannot read {0}: {1}", file.string(), root.error());
        return nullptr;
    }
    const auto name = root->find("language");
    // The end test must come first, because the iterator may not be dereferenced when the member
    // is missing. The name has to match exactly, so "english" is refused.
    const auto language = name != root->end() && name->is_string() ? ParseLanguage(name->get<std::string>()) : std::nullopt;
    if (!language) {
        engine::LogError("LoadLocalization(): {0} names no known language", file.string());
        return nullptr;
    }
    // The three tables are checked together up front, so a malformed "sprites" table is found
    // before any clip is loaded.
    for (const char* table : {"strings", "audio", "sprites"}) {
        if (const auto ok = CheckStringTable(*root, table); !ok) {
            engine::LogError("LoadLocalization(): {0} is malformed: {1}", file.string(), ok.error());
            return nullptr;
        }
    }

    auto result = std::make_shared<LocalizedLanguage>();
    // The flag is looked up in the content folder by the language's name, so the file needs no
    // entry for it.
    result->SetLanguage(*language, folder);
    if (const auto it = root->find("strings"); it != root->end()) {
        for (const auto& [key, value] : it->items()) result->SetString(key, value.get<std::string>());
    }
    if (const auto it = root->find("audio"); it != root->end()) {
        for (const auto& [key, value] : it->items()) {
            const auto path = ContentPath(folder, value.get<std::string>());
            // A refused path is turned into an ordinary load failure, so both cases share the
            // logging and the skip below.
            auto clip = path ? engine::AudioClip::Load(*path) : engine::Result<AudioClip>::Failure("path leaves the content folder");
            if (!clip) {
                engine::LogError("LoadLocalization(): {0}: clip {1} ({2}): {3}", file.string(), key, value.get<std::string>(), clip.error());
                // The key is left out entirely, so a later lookup finds no entry instead of an
                // empty clip.
                continue;
            }
            result->SetAudio(key, *clip);
        }
    }
    if (const auto it = root->find("sprites"); it != root->end()) {
        for (const auto& [key, value] : it->items()) {
            const auto path = ContentPath(folder, value.get<std::string>());
            auto picture = path ? engine::LoadPicture(*path) : engine::Result<engine::Picture>::Failure("path leaves the content folder");
            if (!picture) {
                engine::LogError("LoadLocalization(): {0}: sprite {1} ({2}): {3}", file.string(), key, value.get<std::string>(), picture.error());
                continue;
            }
            // The decoded picture is moved into the texture call, as it is not needed afterwards.
            result->SetSprite(key, engine::Texture::FromPicture(std::move(*picture)));
        }
    }
    return result;
}

}  // namespace

std::filesystem::path LocalizationContent::DefaultFolder() { return engine::ContentFolder() / "localization"; }

int LocalizationContent::LoadInto(VEKLocalization& store, const std::filesystem::path& folder) {
    const std::filesystem::path manifestFile = folder / ManifestFile;
    const auto manifest = ReadObject(manifestFile);
    if (!manifest) {
        engine::LogError("LoadLocalization(): cannot read {0}: {1}", manifestFile.string(), manifest.error());
        return 0;
    }
    const auto stringKeys = StringList(*manifest, "stringKeys");
    const auto audioKeys = StringList(*manifest, "audioKeys");
    const auto spriteKeys = StringList(*manifest, "spriteKeys");
    const auto languages = StringList(*manifest, "languages");
    // All four lists are checked before the first assignment, so a malformed one cannot leave the
    // store with only some of its key lists replaced.
    for (const auto* list : {&stringKeys, &audioKeys, &spriteKeys, &languages}) {
        if (!*list) {
            engine::LogError("LoadLocalization(): {0} is malformed: {1}", manifestFile.string(), list->error());
            return 0;
        }
    }
    store.StringKeys() = *stringKeys;
    store.AudioKeys() = *audioKeys;
    store.SpriteKeys() = *spriteKeys;
    // Both settings are optional: a missing value or one of another type leaves what the store
    // already holds. For the delay, 3 is taken but 3.5 is not.
    if (const auto it = manifest->find("nextScene"); it != manifest->end() && it->is_string()) {
        store.SetNextScene(Scene(it->get<std::string>()));
    }
    if (const auto it = manifest->find("loadSceneDelay"); it != manifest->end() && it->is_number_integer()) {
        store.SetLoadSceneDelay(it->get<int>());
    }

    int registered = 0;
    for (const std::string& name : *languages) {
        const auto file = ContentPath(folder, name);
        if (!file) {
            engine::LogError("LoadLocalization(): {0}: language file {1} leaves the content folder", manifestFile.string(), name);
            continue;
        }
        if (auto language = LoadLanguage(folder, *file)) {
            store.AddLanguage(std::move(language));
            // Only languages that were loaded count: three files listed and one malformed gives 2.
            // A result of 0 can also come from an unreadable manifest or an empty list.
            ++registered;
        }
    }
    return registered;
}

void LocalizationContent::RegisterPrefab(engine::World& world, const std::filesystem::path& folder) {
    // The folder is captured by value because the callback may run long after this call has
    // returned. The component is added before loading, so it exists even when no language could be
    // read.
    world.Templates().Register(std::string(VEKLocalization::PrefabName), [folder](engine::GameObject& root) {
        LoadInto(*root.AddComponent<VEKLocalization>(), folder);
    });
}

}  // namespace TelvarEngine::Localization
