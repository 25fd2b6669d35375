/*
 * Looks the key up at each request and plays the clip found at the world origin, or logs a message
 * when the key is empty or has no clip.
 */
#include "LocalizedAudio.h"

#include "VEKLocalization.h"
#include "framework/Debugger.h"
#include "platform/engine/audio/AudioSource.h"

namespace TelvarEngine::Localization {

void LocalizedAudio::Play() {
    engine::World& world = GetWorld();
    if (key.empty()) {
        Debugger::Log(world, "This audio key is null");
        return;
    }
    clip = VEKLocalization::GetAudio(world, key);
    if (clip) {
        engine::AudioSource::PlayClipAtPoint(world, clip, engine::Vector3(0, 0, 0));
    } else {
        Debugger::Log(world, "There is not localized audio with the  key" + key);
    }
}

}  // namespace TelvarEngine::Localization
