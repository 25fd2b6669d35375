/*
 * Stands between the settings page and the framework's sound code and clamps volumes to 0 to 1
 * both when read and when set. Setting the effects volume stores it and also sets the mixer group,
 * so the two stay in step; ApplyStored does the mixer half alone.
 */
#include "SoundSettings.h"

#include <algorithm>

#include "framework/LocalSettings.h"
#include "framework/SoundManager.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/World.h"

namespace tower {

namespace {

void MixEffectsAt(engine::World& world, float volume) {
    if (engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>()) {
        audio->SetGroupVolume(engine::AudioGroup::Effects, volume);
    }
}

}  // namespace

float SoundSettings::MusicVolume(engine::World& world) {
    return std::clamp(TelvarEngine::SoundManager::MusicVolume(world), 0.0f, 1.0f);
}

float SoundSettings::EffectsVolume(engine::World& world) {
    using TelvarEngine::SoundManager;
    const float stored = TelvarEngine::LocalSettings::GetFloat(world, SoundManager::EffectVolumePref, -1.0f);
    // A set volume is never below 0, so -1 can mean that none is stored: that gives the default
    // 1.0, while a stored 0 stays silent and a stored 1.4 reads as 1.0.
    return stored < 0.0f ? DefaultEffectsVolume : std::clamp(stored, 0.0f, 1.0f);
}

void SoundSettings::SetMusicVolume(engine::World& world, float volume) {
    TelvarEngine::SoundManager::SetMusicVolume(world, std::clamp(volume, 0.0f, 1.0f));
}

void SoundSettings::SetEffectsVolume(engine::World& world, float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    TelvarEngine::SoundManager::SetEffectVolume(world, v);
    MixEffectsAt(world, v);
}

void SoundSettings::ApplyStored(engine::World& world) { MixEffectsAt(world, EffectsVolume(world)); }

}  // namespace tower
