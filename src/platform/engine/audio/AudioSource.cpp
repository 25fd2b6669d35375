/*
 * Keeps each sound's playback position in game time and lets device voices follow it. Starting a
 * sound sets the state and asks the AudioSystem for a voice; Update then moves the positions on
 * and ends what has run out, while SyncVoices hands the current settings to the voices still held.
 * A voice id of 0 means the device plays nothing for that sound, yet its timing runs on the same
 * way.
 */
#include "AudioSource.h"

#include <cmath>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "AudioSystem.h"

namespace engine {
namespace {

AudioSystem::VoiceParams ParamsFor(const AudioSource& s, float gain, bool loop) {
    AudioSystem::VoiceParams p;
    p.gain = gain;
    p.group = s.group;
    p.pitch = s.pitch;
    p.loop = loop;
    // The blend acts as a switch: 0.5 and below plays at the listener, anything above plays from
    // the object's position.
    p.spatial = s.spatialBlend > 0.5f;
    p.position = s.GetTransform()->Position();
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    return p;
}

}  // namespace

AudioSystem* AudioSource::System() const { return GetWorld().GetSystem<AudioSystem>(); }

float AudioSource::Gain(float scale) const { return mute ? 0.0f : volume * scale; }

float AudioSource::MixedGain() const {
    const AudioSystem* system = System();
    AudioSystem::VoiceParams params;
    params.gain = Gain(1.0f);
    params.group = group;
    return system ? system->MixedGain(params) : params.gain;
}

void AudioSource::StartMainVoice() {
    // The old voice goes first, since overwriting its id would leave a device source that nothing
    // here could stop. The new one starts at the current position, which a late delayed start
    // relies on.
    StopMainVoice();
    if (AudioSystem* system = System(); system && clip) {
        mainVoice = system->StartVoice(clip, position, ParamsFor(*this, Gain(1.0f), loop));
    }
}

void AudioSource::StopMainVoice() {
    if (mainVoice) {
        if (AudioSystem* system = System()) system->StopVoice(mainVoice);
        mainVoice = 0;
    }
}

void AudioSource::Play() {
    paused = false;
    position = 0.0f;
    if (!clip) {
        state = State::Stopped;
        return;
    }
    state = State::Playing;
    StartMainVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    StopMainVoice();
    paused = false;
    position = 0.0f;
    delayLeft = seconds;
    state = clip ? State::Delayed : State::Stopped;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    // A clip without length would be over at once, so it is dropped before it takes a voice.
    if (!oneShot || oneShot->Length() <= 0.0f) return;
    OneShot shot{std::move(oneShot), 0.0f, volumeScale, 0};
    if (AudioSystem* system = System()) {
        shot.voice = system->StartVoice(shot.clip, 0.0f, ParamsFor(*this, Gain(volumeScale), false));
    }
    // Stored even when the voice is 0, so IsPlaying counts the shot for its full length without a
    // device.
    oneShots.push_back(std::move(shot));
}

void AudioSource::Stop() {
    StopMainVoice();
    if (AudioSystem* system = System()) {
        // The ids live only in this list, so the voices must be stopped before it is cleared.
        for (const OneShot& s : oneShots) system->StopVoice(s.voice);
    }
    oneShots.clear();
    state = State::Stopped;
    paused = false;
    position = 0.0f;
}

void AudioSource::Pause() {
    if (paused) return;
    paused = true;
    if (AudioSystem* system = System()) {
        system->PauseVoice(mainVoice);
        for (const OneShot& s : oneShots) system->PauseVoice(s.voice);
    }
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    if (AudioSystem* system = System()) {
        system->ResumeVoice(mainVoice);
        for (const OneShot& s : oneShots) system->ResumeVoice(s.voice);
    }
}

bool AudioSource::IsPlaying() const { return !paused && (state != State::Stopped || !oneShots.empty()); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    if (paused) return;
    const float dt = GetTime().deltaTime;
    const float speed = std::fabs(pitch);
    if (state == State::Delayed) {
        delayLeft -= dt;
        if (delayLeft <= 0.0f) {
            state = State::Playing;
            // The frame's overshoot is carried into the clip: with 0.01 s left, a 0.03 s frame and
            // pitch 1, delayLeft becomes -0.02 and playback starts 0.02 s in.
            position = -delayLeft * speed;
            StartMainVoice();
        }
    } else if (state == State::Playing) {
        position += dt * speed;
    }
    if (state == State::Playing && clip) {
        const float length = clip->Length();
        if (position >= length) {
            if (loop && length > 0.0f) {
                // Keeps the remainder, so 2.1 s into a 2 s clip becomes 0.1 s. The voice is not
                // restarted, because the device loops it by itself.
                position = std::fmod(position, length);
            } else {
                StopMainVoice();
                state = State::Stopped;
                position = 0.0f;
            }
        }
    }
    AudioSystem* system = nullptr;
    // The system is looked up at most once per Update, and only when a shot with a voice has
    // ended.
    bool looked = false;
    for (OneShot& s : oneShots) {
        s.position += dt * speed;
        if (s.position >= s.clip->Length() && s.voice) {
            if (!looked) {
                system = System();
                looked = true;
            }
            if (system) system->StopVoice(s.voice);
            s.voice = 0;
        }
    }
    // Must use the same end test as the loop above, which has stopped the voices of the shots
    // removed here.
    std::erase_if(oneShots, [](const OneShot& s) { return s.position >= s.clip->Length(); });
}

void AudioSource::SyncVoices(AudioSystem& system) {
    if (mainVoice) system.UpdateVoice(mainVoice, ParamsFor(*this, Gain(1.0f), loop));
    for (const OneShot& s : oneShots) {
        if (s.voice) system.UpdateVoice(s.voice, ParamsFor(*this, Gain(s.volumeScale), false));
    }
}

void AudioSource::OnDisable() { Stop(); }

// A second Stop after OnDisable does nothing more: the main voice id is 0 and the list is empty.
void AudioSource::OnDestroy() { Stop(); }

AudioSource* AudioSource::PlayClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, Vector3 position,
                                          float volume) {
    if (!clip) return nullptr;
    GameObject* object = world.CreateGameObject("One shot audio");
    object->GetTransform()->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->Play();
    // The clip's length is the right lifetime for the default pitch of 1, which is left untouched
    // here.
    world.Destroy(object, clip->Length());
    return source;
}

}  // namespace engine
