#pragma once
// One language's description: its English name, two-letter code and (empty) country.
// The predefined locales are shared and immutable.

#include <string>
#include <string_view>
#include <vector>

namespace TelvarEngine::Localization {

class Locale {
public:
    Locale(std::string name, std::string languageCode, std::string country = {});

    const std::string& Name() const { return name; }
    const std::string& LanguageCode() const { return languageCode; }
    const std::string& Country() const { return country; }
    /// "Name : code : country".
    std::string Informations() const;
    std::string ToString() const { return name; }

    static const Locale& Bengali();
    static const Locale& Bosnian();
    static const Locale& Catalan();
    static const Locale& Czech();
    static const Locale& Welsh();
    static const Locale& Danish();
    static const Locale& German();
    static const Locale& English();
    static const Locale& Spanish();
    static const Locale& Finnish();
    static const Locale& French();
    static const Locale& Hindi();
    static const Locale& Croatian();
    static const Locale& Hungarian();
    static const Locale& Indonesian();
    static const Locale& Italian();
    static const Locale& Japanese();
    static const Locale& Korean();
    static const Locale& Dutch();
    static const Locale& Polish();
    static const Locale& Portuguese();
    static const Locale& Russian();
    static const Locale& Slovak();
    static const Locale& Albanian();
    static const Locale& Serbian();
    static const Locale& Swedish();
    static const Locale& Swahili();
    static const Locale& Tamil();
    static const Locale& Thai();
    static const Locale& Turkish();
    static const Locale& Vietnamese();
    static const Locale& Chinese();

    /// Every predefined locale, alphabetical by code with Chinese last; a new list each call.
    static std::vector<const Locale*> AllLocales();
    /// The first predefined locale whose name equals `name` exactly, or nullptr.
    static const Locale* WithName(std::string_view name);

private:
    std::string name;
    std::string languageCode;
    std::string country;
};

}  // namespace TelvarEngine::Localization
