/*
 * Filters framework messages by conditions read afresh on each call, so a changed setting takes
 * effect at once.
 */
#include "Debugger.h"

#include "TelvarContext.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/settings/Settings.h"

namespace TelvarEngine {

bool Debugger::IsEnabled(engine::World& world) {
    const TelvarContext& context = TelvarContext::Of(world);
    if (!context.InsideEditor()) return false;
    const engine::Settings* settings = context.LocalSettings();
    // Without settings logging counts as on; a stored value other than 1 turns it off.
    return (settings ? settings->GetInt(EnableLogKey, 1) : 1) == 1;
}

void Debugger::Log(engine::World& world, std::string_view message) {
    if (!IsEnabled(world)) return;
    if (TelvarContext::Of(world).LoggingType() == engine::LogLevel::Warning) return;
    engine::Log(message);
}

void Debugger::LogError(engine::World& world, std::string_view message) {
    // Errors skip the logging type test, so the warning level does not mute them.
    if (!IsEnabled(world)) return;
    engine::LogError(message);
}

}  // namespace TelvarEngine
