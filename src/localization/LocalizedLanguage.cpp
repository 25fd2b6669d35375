/*
 * Keeps a language's texts, clips and sprites in vectors searched from the front, which preserves
 * their order. Typed getters and setters share two templates, and the name and code are worked out
 * on first request and then cached.
 */
#include "LocalizedLanguage.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "LanguageExtensions.h"

namespace TelvarEngine::Localization {

namespace {

// The result points into the vector, so it must not be kept across an append or a replacement of
// the table.
template <class Entry>
const auto* FindValue(const std::vector<Entry>& entries, const std::string& key) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&key](const Entry& e) { return e.Key() == key; });
    return it == entries.end() ? nullptr : &it->Value();
}

template <class Entry, class T>
void SetValue(std::vector<Entry>& entries, const std::string& key, T value) {
    // Replacing in place keeps the entry's position and avoids a second entry with the same key.
    const auto it = std::find_if(entries.begin(), entries.end(), [&key](const Entry& e) { return e.Key() == key; });
    if (it != entries.end()) it->SetValue(std::move(value));
    else entries.emplace_back(key, std::move(value));
}

}  // namespace

void LocalizedLanguage::SetLanguage(Localization::Language language, const std::filesystem::path& resources) {
    // French gives "flags/French_FLAG", which is lowered to "flags/french_flag" before the
    // extension is added.
    std::string file = "flags/" + std::string(Localization::LanguageName(language)) + "_FLAG";
    // The unsigned parameter matters, because tolower is undefined for negative character values.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::filesystem::path path = resources / (file + ".png");
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent instead of throwing. An
    // absent file also clears the flag of the language set before.
    m_flag = std::filesystem::is_regular_file(path, ec) ? engine::Texture::Load(path) : nullptr;
    m_language = language;
}

const std::string& LocalizedLanguage::LanguageName() {
    if (m_languageName.empty()) m_languageName = std::string(Localization::LanguageName(m_language));
    return m_languageName;
}

const std::string& LocalizedLanguage::LanguageCode() {
    if (!m_languageCode) m_languageCode = LanguageExtensions::Code(m_language);
    return *m_languageCode;
}

const std::string* LocalizedLanguage::GetString(const std::string& key) const { return FindValue(m_localizedStrings, key); }
const AudioClip* LocalizedLanguage::GetAudio(const std::string& key) const { return FindValue(m_localizedAudio, key); }
const Sprite* LocalizedLanguage::GetSprite(const std::string& key) const { return FindValue(m_localizedSprites, key); }

void LocalizedLanguage::SetString(const std::string& key, std::string value) { SetValue(m_localizedStrings, key, std::move(value)); }
void LocalizedLanguage::SetAudio(const std::string& key, AudioClip value) { SetValue(m_localizedAudio, key, std::move(value)); }
void LocalizedLanguage::SetSprite(const std::string& key, Sprite value) { SetValue(m_localizedSprites, key, std::move(value)); }

void LocalizedLanguage::UpdateTranslationProgress(int totalSteps) {
    ++translationStep;
    // With 4 steps the first three calls give 0.25, 0.5 and 0.75; the fourth reaches the total, so
    // the progress returns to 0 and the flag is cleared. A total of 0 avoids the division and
    // finishes at once.
    translationProgress = totalSteps != 0 ? static_cast<float>(translationStep) / static_cast<float>(totalSteps) : 0.0f;
    if (translationStep >= totalSteps) {
        isBeingAutoTranslated = false;
        translationProgress = 0.0f;
    }
}

std::string LocalizedLanguage::ToString() const { return std::string(Localization::LanguageName(m_language)); }

}  // namespace TelvarEngine::Localization
