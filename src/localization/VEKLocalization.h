#pragma once
// The localization store: one table set per registered language, lookups by exact key in the
// current language (never another language, never the key itself), language changes that
// refresh the localized texts and sprites. One store per world, kept across scene loads; the
// static operations find it, or instantiate the "VEKLocalizationPrefab" template, on first use.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "KeyEntries.h"
#include "Language.h"
#include "LocalizedLanguage.h"
#include "framework/DesignPatterns/Singleton.h"
#include "framework/MinMax.h"
#include "platform/engine/core/Event.h"
#include "framework/Scene.h"
#include "platform/engine/text/Formatter.h"

namespace TelvarEngine::Localization {

class VEKLocalization final : public DesignPatterns::Singleton<VEKLocalization> {
public:
    static constexpr std::string_view TypeName = "TelvarEngine.Localization.VEKLocalization";
    static constexpr std::string_view ApplicationLanguagePreferenceKey = "___APPLICATION_LANGUAGE___";
    static constexpr std::string_view DefaultLanguagePreferenceKey = "___DEFAULT_LANGUAGE_PREF___";
    static constexpr std::string_view PrefabName = "VEKLocalizationPrefab";

    // Lookups in the current language; none for a missing key, language or store.
    static std::optional<std::string> GetValueOf(engine::World& world, const std::string& key);
    /// The text used as a message pattern ("{0}", "{1}") filled with `data`; none when the
    /// text is missing or empty.
    static std::optional<std::string> GetFormatedValueOf(engine::World& world, const std::string& key,
                                                         const std::vector<engine::FormatArg>& data);
    template <class... Args>
    static std::optional<std::string> GetFormatedValueOf(engine::World& world, const std::string& key,
                                                         const Args&... args) {
        return GetFormatedValueOf(world, key, std::vector<engine::FormatArg>{engine::FormatArg(args)...});
    }
    static AudioClip GetAudio(engine::World& world, const std::string& key);
    static Sprite GetSprite(engine::World& world, const std::string& key);

    /// True when `language` is registered and became current.
    static bool ChangeLanguage(engine::World& world, Language language);
    /// Loads the next scene after the configured delay (real time).
    static void LoadNextLevel(engine::World& world);
    static bool IsInitialized(engine::World& world);
    /// The current language; English when the store cannot be loaded or has none.
    static Language CurrentLanguage(engine::World& world);
    /// Makes sure a usable store exists; every lookup calls it first.
    static bool LoadIfNotInScene(engine::World& world);
    /// Called after each successful language change.
    static engine::Event<>& onLanguageChanged(engine::World& world);

    // Authoring side.
    /// The setting "___DEFAULT_LANGUAGE_PREF___" as a language; English when absent or unknown.
    Language DefaultLanguage();
    std::vector<std::shared_ptr<LocalizedLanguage>>& LocalizedLanguages() { return m_languages; }
    std::vector<std::string>& StringKeys() { return m_stringKeys; }
    std::vector<std::string>& AudioKeys() { return m_audiosKeys; }
    std::vector<std::string>& SpriteKeys() { return m_spriteKeys; }
    int LanguageCount() const { return static_cast<int>(m_languages.size()); }
    /// "strings", "audios", "sprites" with their key lists, in that order.
    std::vector<std::pair<std::string, std::vector<std::string>>> Keys() const;
    int GetStringMaxRange() const { return static_cast<int>(m_stringKeys.size()); }
    int GetAudioMaxRange() const { return static_cast<int>(m_audiosKeys.size()); }
    int GetSpriteMaxRange() const { return static_cast<int>(m_spriteKeys.size()); }
    void AddLanguage(std::shared_ptr<LocalizedLanguage> language);
    /// Gives every registered language of the same value the given text table; appends the
    /// language when none matched.
    void ReplaceLocalizedLanguage(const std::shared_ptr<LocalizedLanguage>& language);
    bool HasLanguage(Language language) const;
    /// Drops every entry whose key is not in the master key lists.
    void Validate();

    const LocalizedLanguage* CurrentLocalizedLanguage() const { return m_currentLanguage.get(); }
    void SetNextScene(Scene scene) { m_nextScene = std::move(scene); }
    void SetLoadSceneDelay(int seconds) { m_loadSceneDelay = seconds; }

private:
    /// The store the loader recorded, else the one in the scene, else the template's, else a
    /// new empty one.
    static VEKLocalization* LiveStore(engine::World& world);

    std::shared_ptr<LocalizedLanguage> m_currentLanguage;
    Language m_defaultLanguage = Language::English;
    bool m_isInitialized = false;
    Scene m_nextScene;
    int m_loadSceneDelay = 3;  ///< seconds
    std::vector<std::shared_ptr<LocalizedLanguage>> m_languages;
    std::vector<std::string> m_stringKeys;
    std::vector<std::string> m_audiosKeys;
    std::vector<std::string> m_spriteKeys;
    MinMax m_stringKeysRange;
    MinMax m_spriteKeysRange;
    MinMax m_audioKeysRange;
};

}  // namespace TelvarEngine::Localization
