/*
 * Answers text, audio and sprite lookups from the language table current in a world, and swaps
 * that table on request. A lookup first runs LoadIfNotInScene, which finds or instantiates the
 * store and tries the default language when none is current, then reads the table through
 * LiveStore. The recorded store and the language-change event live in the world's
 * LocalizationState. The remaining methods edit the registered tables and check them against the
 * master key lists.
 */
#include "VEKLocalization.h"

#include <algorithm>

#include "LocalizationState.h"
#include "framework/Debugger.h"
#include "framework/Telvar.h"
#include "framework/TelvarContext.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/settings/Settings.h"

namespace TelvarEngine::Localization {

// The recorded reference is tried first, so the scene is searched only while none is recorded. No
// language is chosen here; callers must still expect m_currentLanguage to be null.
VEKLocalization* VEKLocalization::LiveStore(engine::World& world) {
    LocalizationState& state = LocalizationState::Of(world);
    if (VEKLocalization* recorded = state.InstanceReference.Get()) return recorded;
    // A scene without a store gets the template's rather than an empty one.
    if (!world.FindObjectOfType<VEKLocalization>() && world.Templates().Contains(PrefabName)) {
        world.Instantiate(PrefabName);
    }
    VEKLocalization* store = Instance(world);
    state.InstanceReference = store;
    return store;
}

// A store that is already there gives true even when its default language could not be made
// current, so the lookups test the language pointer again. A freshly instantiated one gives true
// only when that language is registered.
bool VEKLocalization::LoadIfNotInScene(engine::World& world) {
    LocalizationState& state = LocalizationState::Of(world);
    if (!state.InstanceReference) state.InstanceReference = world.FindObjectOfType<VEKLocalization>();
    if (VEKLocalization* store = state.InstanceReference.Get()) {
        // While no language is current the default is tried again on each call, so a language
        // registered after the first lookup can still take effect.
        if (!store->m_currentLanguage) ChangeLanguage(world, store->DefaultLanguage());
        return true;
    }
    if (!world.Templates().Contains(PrefabName)) {
        Debugger::LogError(world, "There is not VEKLocalization prefab in resources folders ! ");
        return false;
    }
    world.Instantiate(PrefabName);
    VEKLocalization* store = Instance(world);
    state.InstanceReference = store;
    if (store->LanguageCount() > 0) {
        const Language language = store->DefaultLanguage();
        if (ChangeLanguage(world, language)) return true;
        Debugger::LogError(world, "{0} language is not register in VEKLocalization !", LanguageName(language));
        return false;
    }
    Debugger::LogError(world, "VEKLocalization is not Setup ! ");
    return false;
}

std::optional<std::string> VEKLocalization::GetValueOf(engine::World& world, const std::string& key) {
    if (!LoadIfNotInScene(world)) {
        Debugger::LogError(world, "VEK Localization is not initialized !");
        return std::nullopt;
    }
    const LocalizedLanguage* language = LiveStore(world)->m_currentLanguage.get();
    if (!language) return std::nullopt;
    const std::string* text = language->GetString(key);
    if (!text) return std::nullopt;
    return *text;
}

std::optional<std::string> VEKLocalization::GetFormatedValueOf(engine::World& world, const std::string& key,
                                                               const std::vector<engine::FormatArg>& data) {
    LoadIfNotInScene(world);
    const auto text = GetValueOf(world, key);
    // An empty text counts as missing here, while GetValueOf returns it as an empty string.
    if (!text || text->empty()) return std::nullopt;
    return engine::FormatMessage(*text, data);
}

AudioClip VEKLocalization::GetAudio(engine::World& world, const std::string& key) {
    if (!LoadIfNotInScene(world)) {
        Debugger::LogError(world, "VEKLocalization is not initialized !");
        return nullptr;
    }
    const LocalizedLanguage* language = LiveStore(world)->m_currentLanguage.get();
    const AudioClip* clip = language ? language->GetAudio(key) : nullptr;
    return clip ? *clip : nullptr;
}

Sprite VEKLocalization::GetSprite(engine::World& world, const std::string& key) {
    if (!LoadIfNotInScene(world)) {
        Debugger::LogError(world, "VEKLocalization is not initialized !");
        return nullptr;
    }
    const LocalizedLanguage* language = LiveStore(world)->m_currentLanguage.get();
    const Sprite* sprite = language ? language->GetSprite(key) : nullptr;
    return sprite ? *sprite : nullptr;
}

bool VEKLocalization::ChangeLanguage(engine::World& world, Language language) {
    VEKLocalization* store = LiveStore(world);
    const auto& languages = store->m_languages;
    const auto it = std::find_if(languages.begin(), languages.end(),
                                 [language](const auto& l) { return l && l->Language() == language; });
    // An unregistered language clears the current one instead of keeping the old. The next lookup
    // then tries the default through LoadIfNotInScene; the setting and the listeners are not
    // touched.
    store->m_currentLanguage = it == languages.end() ? nullptr : *it;
    if (!store->m_currentLanguage) return false;
    store->m_isInitialized = true;
    if (engine::Settings* settings = TelvarContext::Of(world).LocalSettings()) {
        // A failed write is only logged; the language still changes for this session.
        const engine::Status written = settings->SetString(ApplicationLanguagePreferenceKey, LanguageName(language));
        if (!written) engine::LogError("VEKLocalization::ChangeLanguage(): {0}", written.error());
    }
    const LocalizationState& state = LocalizationState::Of(world);
    // The new table is already current at this point, so lookups made by listeners get the new
    // language.
    state.RefreshTexts();
    state.RefreshSprites();
    state.onLanguageChanged.Invoke();
    return true;
}

void VEKLocalization::LoadNextLevel(engine::World& world) {
    VEKLocalization* store = LiveStore(world);
    const auto scene = store->m_nextScene.SceneName();
    if (!scene) {
        Debugger::LogError(world, "There is no specifed scene to load");
        return;
    }
    // Lifts a pause or slow motion at once rather than after the delay, so the game runs at normal
    // speed while it waits.
    world.GetTime().timeScale = 1.0f;
    Telvar::LoadLevelAfterDelay(world, *scene, static_cast<float>(store->m_loadSceneDelay));
}

// Asking can itself instantiate the template through LiveStore, but that chooses no language, so
// the answer stays false until a ChangeLanguage has succeeded.
bool VEKLocalization::IsInitialized(engine::World& world) { return LiveStore(world)->m_isInitialized; }

Language VEKLocalization::CurrentLanguage(engine::World& world) {
    if (!LoadIfNotInScene(world)) return Language::English;
    const LocalizedLanguage* language = LiveStore(world)->m_currentLanguage.get();
    return language ? language->Language() : Language::English;
}

engine::Event<>& VEKLocalization::onLanguageChanged(engine::World& world) {
    // The event belongs to the world's state, not to the store, so listeners can subscribe before
    // a store exists.
    return LocalizationState::Of(world).onLanguageChanged;
}

Language VEKLocalization::DefaultLanguage() {
    const engine::Settings* settings = TelvarContext::Of(GetWorld()).LocalSettings();
    const std::string name = settings ? settings->GetString(DefaultLanguagePreferenceKey, "English") : "English";
    m_defaultLanguage = ParseLanguage(name).value_or(Language::English);
    return m_defaultLanguage;
}

std::vector<std::pair<std::string, std::vector<std::string>>> VEKLocalization::Keys() const {
    return {{"strings", m_stringKeys}, {"audios", m_audiosKeys}, {"sprites", m_spriteKeys}};
}

void VEKLocalization::AddLanguage(std::shared_ptr<LocalizedLanguage> language) {
    if (language) m_languages.push_back(std::move(language));
}

// Only the texts are taken over; a matched table keeps its audio and sprites. It is edited in
// place, so if it is current the next lookup sees the new texts, but nothing on display is
// refreshed here. An unmatched table is stored as the shared pointer itself, not as a copy.
void VEKLocalization::ReplaceLocalizedLanguage(const std::shared_ptr<LocalizedLanguage>& language) {
    if (!language) return;
    bool matched = false;
    for (const auto& registered : m_languages) {
        if (registered && registered->Language() == language->Language()) {
            registered->SetLocalizedStrings(language->LocalizedStrings());
            matched = true;
        }
    }
    if (!matched) m_languages.push_back(language);
}

bool VEKLocalization::HasLanguage(Language language) const {
    return std::any_of(m_languages.begin(), m_languages.end(),
                       [language](const auto& l) { return l && l->Language() == language; });
}

namespace {
// Keeps the entries in their own order, duplicates included: entries a, b, c with keys c, a give
// a, c. An empty key list keeps nothing.
template <class Entry>
std::vector<Entry> KeepListed(const std::vector<Entry>& entries, const std::vector<std::string>& keys) {
    std::vector<Entry> kept;
    for (const Entry& e : entries) {
        if (std::find(keys.begin(), keys.end(), e.Key()) != keys.end()) kept.push_back(e);
    }
    return kept;
}
}  // namespace

// The master lists must be filled before this runs, since an empty list clears that table in each
// registered language.
void VEKLocalization::Validate() {
    for (const auto& language : m_languages) {
        if (!language) continue;
        language->SetLocalizedAudio(KeepListed(language->LocalizedAudio(), m_audiosKeys));
        language->SetLocalizedStrings(KeepListed(language->LocalizedStrings(), m_stringKeys));
        language->SetLocalizedSprites(KeepListed(language->LocalizedSprites(), m_spriteKeys));
    }
}

}  // namespace TelvarEngine::Localization
