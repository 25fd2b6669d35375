/*
 * Keeps a growing list of sources and finds them by clip name. Playing a clip first tries the
 * sources already there, and only when none holds that name is a new one copied from reference and
 * added, so a later request finds it.
 */
#include "VoiceMgr.h"

#include "AudioSourceCopy.h"
#include "platform/engine/audio/AudioClip.h"

namespace tower {

namespace {

bool Holds(const engine::AudioSource* source, std::string_view name) {
    return source && source->clip && source->clip->Name() == name;
}

}  // namespace

void VoiceMgr::Awake() {
    MonoSingleton::Awake();
    voices = GetComponents<engine::AudioSource>();
}

engine::AudioSource* VoiceMgr::PlayVoice(std::string_view name, float time) {
    if (name.empty()) return nullptr;
    engine::AudioSource* result = nullptr;
    for (engine::AudioSource* source : voices) {
        if (Holds(source, name)) {
            source->PlayDelayed(time);
            // The loop goes on after a match, since the remaining sources must still be checked
            // and stopped. An unknown name therefore silences the others and returns nullptr.
            result = source;
        } else if (source && source->IsPlaying()) {
            source->Stop();
        }
    }
    return result;
}

void VoiceMgr::PlayVoice(std::shared_ptr<engine::AudioClip> clip, float time) {
    if (!clip) return;
    // Matching is by name, so a different clip with the same name plays the one already loaded.
    // This call has also stopped the other voices by the time a new source is made.
    if (PlayVoice(clip->Name(), time)) return;
    engine::AudioSource* source = CopyAudioSource(GetWorld(), reference, GetTransform(), "Voice");
    source->clip = std::move(clip);
    source->PlayDelayed(time);
    voices.push_back(source);
}

engine::AudioSource* VoiceMgr::GetVoice(std::string_view name) const {
    for (engine::AudioSource* source : voices) {
        if (Holds(source, name)) return source;
    }
    return nullptr;
}

}  // namespace tower
