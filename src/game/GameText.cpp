/*
 * Looks up a display text by key; a key without a text, or a build without localization, gives an
 * empty string.
 */
#include "GameText.h"

#if TOWER_WITH_LOCALIZATION
#include "localization/VEKLocalization.h"
#endif

namespace tower {

std::string GetValueOf([[maybe_unused]] engine::World& world, [[maybe_unused]] std::string_view key) {
#if TOWER_WITH_LOCALIZATION
    auto text = TelvarEngine::Localization::VEKLocalization::GetValueOf(world, std::string(key));
    return text ? *text : std::string();
#else
    return {};
#endif
}

}  // namespace tower
