#pragma once
// One language's content: its text, audio and sprite tables in authoring order, and its flag.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "KeyEntries.h"
#include "Language.h"

namespace TelvarEngine::Localization {

class LocalizedLanguage {
public:
    LocalizedLanguage() = default;
    explicit LocalizedLanguage(std::vector<StringKV> strings) : m_localizedStrings(std::move(strings)) {}

    Localization::Language Language() const { return m_language; }
    /// Also loads the flag "flags/<name>_flag.png" (lower case) from `resources`; none when absent.
    void SetLanguage(Localization::Language language, const std::filesystem::path& resources);
    /// The cached name when set, else the enumerator's name (then cached).
    const std::string& LanguageName();
    /// The cached code when set, else the language's code (then cached).
    const std::string& LanguageCode();
    const Sprite& Flag() const { return m_flag; }

    const std::vector<StringKV>& LocalizedStrings() const { return m_localizedStrings; }
    void SetLocalizedStrings(std::vector<StringKV> value) { m_localizedStrings = std::move(value); }
    const std::vector<AudioClipKV>& LocalizedAudio() const { return m_localizedAudio; }
    void SetLocalizedAudio(std::vector<AudioClipKV> value) { m_localizedAudio = std::move(value); }
    const std::vector<SpriteKV>& LocalizedSprites() const { return m_localizedSprites; }
    void SetLocalizedSprites(std::vector<SpriteKV> value) { m_localizedSprites = std::move(value); }

    /// The first entry whose key equals `key` exactly; nullptr when none.
    const std::string* GetString(const std::string& key) const;
    const AudioClip* GetAudio(const std::string& key) const;
    const Sprite* GetSprite(const std::string& key) const;
    /// Replaces the value of an entry with an equal key, or appends a new entry.
    void SetString(const std::string& key, std::string value);
    void SetAudio(const std::string& key, AudioClip value);
    void SetSprite(const std::string& key, Sprite value);

    /// One more step of a machine translation of `totalSteps` steps.
    void UpdateTranslationProgress(int totalSteps);

    std::string ToString() const;

    int translationStep = 0;
    bool isExpanded = false;
    bool isBeingAutoTranslated = false;
    float translationProgress = 0.0f;  ///< 0..1

private:
    Sprite m_flag;
    Localization::Language m_language = Localization::Language::English;
    std::vector<StringKV> m_localizedStrings;
    std::vector<AudioClipKV> m_localizedAudio;
    std::vector<SpriteKV> m_localizedSprites;
    std::string m_languageName;
    std::optional<std::string> m_languageCode;
};

}  // namespace TelvarEngine::Localization
