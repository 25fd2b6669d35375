/*
 * Finds the locale of a language by way of its name.
 */
#include "LanguageExtensions.h"

namespace TelvarEngine::Localization {

const Locale& LanguageExtensions::ToLocale(Language language) {
    const Locale* locale = Locale::WithName(LanguageName(language));
    // No match, as for an out-of-range value, falls back to English.
    return locale ? *locale : Locale::English();
}

const std::string& LanguageExtensions::Code(Language language) { return ToLocale(language).LanguageCode(); }

}  // namespace TelvarEngine::Localization
