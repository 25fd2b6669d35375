#pragma once
// The supported languages. The value is what callers pass around; the enumerator's name is
// what local settings store and what finds the locale and the flag picture.

#include <cstdint>
#include <optional>
#include <string_view>

namespace TelvarEngine::Localization {

enum class Language : std::int32_t {
    English = 0,
    French = 1,
    Spanish = 2,
    Italian = 3,
    German = 4,
    Korean = 5,
    Chinese = 6,
    Japanese = 7,
    Russian = 8,
    Portuguese = 9,
    Polish = 10,
    Bengali = 11,
    Bosnian = 12,
    Catalan = 13,
    Czech = 14,
    Welsh = 15,
    Danish = 16,
    Finnish = 17,
    Hindi = 18,
    Croatian = 19,
    Hungarian = 20,
    Indonesian = 21,
    Dutch = 22,
    Slovak = 23,
    Albanian = 24,
    Serbian = 25,
    Swedish = 26,
    Swahili = 27,
    Tamil = 28,
    Thai = 29,
    Turkish = 30,
    Vietnamese = 31,
};

inline constexpr int kLanguageCount = 32;

/// The enumerator's name ("English"); empty for a value outside the enumeration.
std::string_view LanguageName(Language language);
/// The language whose enumerator name is exactly `name`.
std::optional<Language> ParseLanguage(std::string_view name);

}  // namespace TelvarEngine::Localization
