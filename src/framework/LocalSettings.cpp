/*
 * Looks up the settings object in the world's TelvarContext for every call and keeps nothing
 * itself. Reads fall back to the caller's default when there is no settings object. Writes pass
 * their outcome through Report, which logs a failure and gives the caller a plain bool.
 */
#include "LocalSettings.h"

#include "TelvarContext.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/settings/Settings.h"

namespace TelvarEngine {

namespace {

// Turns a status into the bool the setters return; only a failure is logged, with the caller's
// operation and the key.
bool Report(std::string_view operation, std::string_view key, const engine::Status& status) {
    if (status) return true;
    engine::LogWarning("{0}(): cannot store {1}: {2}", operation, key, status.error());
    return false;
}

}  // namespace

int LocalSettings::GetInt(engine::World& world, std::string_view key, int defaultValue) {
    const engine::Settings* settings = TelvarContext::Of(world).LocalSettings();
    return settings ? settings->GetInt(key, defaultValue) : defaultValue;
}

float LocalSettings::GetFloat(engine::World& world, std::string_view key, float defaultValue) {
    const engine::Settings* settings = TelvarContext::Of(world).LocalSettings();
    return settings ? settings->GetFloat(key, defaultValue) : defaultValue;
}

bool LocalSettings::SetInt(engine::World& world, std::string_view operation, std::string_view key, int value) {
    engine::Settings* settings = TelvarContext::Of(world).LocalSettings();
    // A missing store is reported as a failed status, so it is logged in the same form as a failed
    // write.
    if (!settings) return Report(operation, key, engine::Status::Failure("no local settings"));
    return Report(operation, key, settings->SetInt(key, value));
}

bool LocalSettings::SetFloat(engine::World& world, std::string_view operation, std::string_view key, float value) {
    engine::Settings* settings = TelvarContext::Of(world).LocalSettings();
    if (!settings) return Report(operation, key, engine::Status::Failure("no local settings"));
    return Report(operation, key, settings->SetFloat(key, value));
}

}  // namespace TelvarEngine
