#pragma once
// Helpers on Language: its locale and its two-letter code.

#include <string>

#include "Language.h"
#include "Locale.h"

namespace TelvarEngine::Localization {

class LanguageExtensions {
public:
    /// The predefined locale of the same name; English for a value outside the enumeration.
    static const Locale& ToLocale(Language language);
    static const std::string& Code(Language language);
};

}  // namespace TelvarEngine::Localization
