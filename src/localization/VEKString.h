#pragma once
// A text key of the catalogue: its text is the store's value for the key in the current language.

#include <optional>
#include <string>
#include <string_view>

#include "VEKLocalization.h"

namespace TelvarEngine::Localization {

class VEKString {
public:
    constexpr explicit VEKString(std::string_view key_) : key(key_) {}

    constexpr std::string_view Key() const { return key; }
    /// VEKLocalization::GetValueOf(key).
    std::optional<std::string> ToString(engine::World& world) const {
        return VEKLocalization::GetValueOf(world, std::string(key));
    }
    /// VEKLocalization::GetFormatedValueOf(key, args).
    template <class... Args>
    std::optional<std::string> Format(engine::World& world, const Args&... args) const {
        return VEKLocalization::GetFormatedValueOf(world, std::string(key), args...);
    }

private:
    std::string_view key;
};

}  // namespace TelvarEngine::Localization
