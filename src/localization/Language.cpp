/*
 * Converts between language values and their English names through a single table indexed by
 * value, so both directions agree.
 */
#include "Language.h"

#include <array>

namespace TelvarEngine::Localization {

namespace {
// The order must follow the enumerator values: index 4 holds "German" because German = 4.
constexpr std::array<std::string_view, kLanguageCount> kNames = {
    "English", "French",  "Spanish",  "Italian",   "German",     "Korean",  "Chinese", "Japanese",
    "Russian", "Portuguese", "Polish", "Bengali",  "Bosnian",    "Catalan", "Czech",   "Welsh",
    "Danish",  "Finnish", "Hindi",    "Croatian",  "Hungarian",  "Indonesian", "Dutch", "Slovak",
    "Albanian", "Serbian", "Swedish", "Swahili",   "Tamil",      "Thai",    "Turkish", "Vietnamese",
};
}  // namespace

std::string_view LanguageName(Language language) {
    const auto index = static_cast<std::int32_t>(language);
    // A cast can put any 32-bit number into the enumeration, so the range is checked before
    // indexing.
    if (index < 0 || index >= kLanguageCount) return {};
    return kNames[static_cast<size_t>(index)];
}

std::optional<Language> ParseLanguage(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Language>(i);
    }
    return std::nullopt;
}

}  // namespace TelvarEngine::Localization
