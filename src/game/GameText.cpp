/*
 * Unwraps the localization lookup's optional result, so callers always get a plain string.
 */
#include "GameText.h"

#include "localization/VEKLocalization.h"

namespace tower {

std::string GetValueOf(engine::World& world, std::string_view key) {
    auto text = TelvarEngine::Localization::VEKLocalization::GetValueOf(world, std::string(key));
    return text ? *text : std::string();
}

}  // namespace tower
