/*
 * Builds one shared table of the predefined locales and hands out references and pointers into it.
 * The named accessors pick an entry by position, WithName searches by name and AllLocales lists
 * the entries in table order. The table is built by whichever call comes first, and addresses
 * taken from it stay valid until the program's statics are destroyed.
 */
#include "Locale.h"

#include <array>
#include <utility>

namespace TelvarEngine::Localization {

namespace {

// Positions in the table below, so the two orders must match: kEnglish is 7 and the eighth entry
// is "English". kCount must stay last, because it gives the array its size.
enum Index {
    kBengali, kBosnian, kCatalan, kCzech, kWelsh, kDanish, kGerman, kEnglish, kSpanish, kFinnish, kFrench,
    kHindi, kCroatian, kHungarian, kIndonesian, kItalian, kJapanese, kKorean, kDutch, kPolish, kPortuguese,
    kRussian, kSlovak, kAlbanian, kSerbian, kSwedish, kSwahili, kTamil, kThai, kTurkish, kVietnamese, kChinese,
    kCount
};

// Built together on first use; never changed afterwards.
const std::array<Locale, kCount>& Predefined() {
    // A local static is initialised once even if several threads arrive together, and it is ready
    // for callers that run during static initialisation elsewhere. Leaving an entry out does not
    // compile, since Locale has no default constructor, but two swapped entries do compile and
    // make their accessors return each other's locale.
    static const std::array<Locale, kCount> locales = {
        Locale("Bengali", "bn"),   Locale("Bosnian", "bs"),    Locale("Catalan", "ca"),  Locale("Czech", "cs"),
        Locale("Welsh", "cy"),     Locale("Danish", "da"),     Locale("German", "de"),   Locale("English", "en"),
        Locale("Spanish", "es"),   Locale("Finnish", "fi"),    Locale("French", "fr"),   Locale("Hindi", "hi"),
        Locale("Croatian", "hr"),  Locale("Hungarian", "hu"),  Locale("Indonesian", "in"), Locale("Italian", "it"),
        Locale("Japanese", "ja"),  Locale("Korean", "ko"),     Locale("Dutch", "nl"),    Locale("Polish", "pl"),
        Locale("Portuguese", "pt"), Locale("Russian", "ru"),   Locale("Slovak", "sk"),   Locale("Albanian", "sq"),
        Locale("Serbian", "sr"),   Locale("Swedish", "sv"),    Locale("Swahili", "sw"),  Locale("Tamil", "ta"),
        Locale("Thai", "th"),      Locale("Turkish", "tr"),    Locale("Vietnamese", "vi"), Locale("Chinese", "zh"),
    };
    return locales;
}

}  // namespace

// The parameters are already the constructor's own strings, so they are moved into the members
// instead of being copied again.
Locale::Locale(std::string name_, std::string languageCode_, std::string country_)
    : name(std::move(name_)), languageCode(std::move(languageCode_)), country(std::move(country_)) {}

// The separators are written even around an empty country, so English gives "English : en : " with
// a trailing blank.
std::string Locale::Informations() const { return name + " : " + languageCode + " : " + country; }

// Repeated calls return the same object, here and in the accessors below, so a locale can be
// recognised by its address.
const Locale& Locale::Bengali() { return Predefined()[kBengali]; }
const Locale& Locale::Bosnian() { return Predefined()[kBosnian]; }
const Locale& Locale::Catalan() { return Predefined()[kCatalan]; }
const Locale& Locale::Czech() { return Predefined()[kCzech]; }
const Locale& Locale::Welsh() { return Predefined()[kWelsh]; }
const Locale& Locale::Danish() { return Predefined()[kDanish]; }
const Locale& Locale::German() { return Predefined()[kGerman]; }
const Locale& Locale::English() { return Predefined()[kEnglish]; }
const Locale& Locale::Spanish() { return Predefined()[kSpanish]; }
const Locale& Locale::Finnish() { return Predefined()[kFinnish]; }
const Locale& Locale::French() { return Predefined()[kFrench]; }
const Locale& Locale::Hindi() { return Predefined()[kHindi]; }
const Locale& Locale::Croatian() { return Predefined()[kCroatian]; }
const Locale& Locale::Hungarian() { return Predefined()[kHungarian]; }
const Locale& Locale::Indonesian() { return Predefined()[kIndonesian]; }
const Locale& Locale::Italian() { return Predefined()[kItalian]; }
const Locale& Locale::Japanese() { return Predefined()[kJapanese]; }
const Locale& Locale::Korean() { return Predefined()[kKorean]; }
const Locale& Locale::Dutch() { return Predefined()[kDutch]; }
const Locale& Locale::Polish() { return Predefined()[kPolish]; }
const Locale& Locale::Portuguese() { return Predefined()[kPortuguese]; }
const Locale& Locale::Russian() { return Predefined()[kRussian]; }
const Locale& Locale::Slovak() { return Predefined()[kSlovak]; }
const Locale& Locale::Albanian() { return Predefined()[kAlbanian]; }
const Locale& Locale::Serbian() { return Predefined()[kSerbian]; }
const Locale& Locale::Swedish() { return Predefined()[kSwedish]; }
const Locale& Locale::Swahili() { return Predefined()[kSwahili]; }
const Locale& Locale::Tamil() { return Predefined()[kTamil]; }
const Locale& Locale::Thai() { return Predefined()[kThai]; }
const Locale& Locale::Turkish() { return Predefined()[kTurkish]; }
const Locale& Locale::Vietnamese() { return Predefined()[kVietnamese]; }
const Locale& Locale::Chinese() { return Predefined()[kChinese]; }

std::vector<const Locale*> Locale::AllLocales() {
    std::vector<const Locale*> all;
    all.reserve(kCount);
    // The loop variable has to be a reference; with a copy, the stored pointers would point at a
    // local that is gone after each pass.
    for (const Locale& locale : Predefined()) all.push_back(&locale);
    return all;
}

const Locale* Locale::WithName(std::string_view wanted) {
    for (const Locale& locale : Predefined()) {
        // The comparison is case sensitive: "French" is found, "french" is not.
        if (locale.name == wanted) return &locale;
    }
    return nullptr;
}

}  // namespace TelvarEngine::Localization
