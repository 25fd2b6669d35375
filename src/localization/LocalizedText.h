#pragma once
// Key clean-up shared by the localized components.

#include <string>
#include <string_view>

namespace TelvarEngine::Localization {

/// The key without leading and trailing blanks (spaces, tabs, line breaks).
inline std::string TrimBlanks(std::string_view key) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const size_t first = key.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const size_t last = key.find_last_not_of(blanks);
    return std::string(key.substr(first, last - first + 1));
}

}  // namespace TelvarEngine::Localization
