/*
 * Plays voices through OpenAL and mixes their gains from source, group and master volume.
 * StartVoice finds or uploads the clip's buffer, sets up a source and returns its OpenAL name as
 * the voice id, which the caller passes back to update, pause, resume or stop it. Once a frame
 * Render places the listener and lets each AudioSource refresh its voices. Without a device the
 * voice calls return early, and StartVoice gives 0.
 */
#include "AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "../log/Log.h"
#include "AudioListener.h"
#include "AudioSource.h"

namespace engine {

// Owns the OpenAL device, context, buffers and sources. It is created only after both device and
// context have opened, so a null pointer to it is the one test for silence.
struct AudioSystem::Device {
    struct Buffer {
        // Weak, so the cache does not keep a clip's samples in memory once nobody uses them.
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCGETINTEGER64VSOFT getInteger64 = nullptr;  // the device clock, when the library has it
    LPALGETSOURCEDVSOFT getSourcedv = nullptr;       // a source's offset and the clock, read together
    std::unordered_map<const AudioClip*, Buffer> buffers;
    // Holding the clip keeps its buffer from being swept by BufferFor while a source still uses
    // it; OpenAL refuses to delete an attached buffer.
    std::unordered_map<ALuint, std::shared_ptr<const AudioClip>> voices;  // source -> clip it plays

    ~Device() {
        alcMakeContextCurrent(context);
        // Sources go before the buffers they hold, and the context is released before it is
        // destroyed and its device closed.
        for (auto& [source, clip] : voices) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (auto& [key, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        // Expired entries are removed first: a new clip can land at a freed clip's address, and
        // would otherwise be matched with the old sound's buffer.
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
        auto it = buffers.find(clip.get());
        if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.name;
        ALuint name = 0;
        alGenBuffers(1, &name);
        if (alGetError() != AL_NO_ERROR) return 0;
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto& samples = clip->Samples();
        alBufferData(name, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                     clip->Frequency());
        buffers[clip.get()] = Buffer{clip, name};
        return name;
    }
};

namespace {

void ApplyParams(ALuint source, const AudioSystem::VoiceParams& p, float gain) {
    alSourcef(source, AL_GAIN, gain);
    // OpenAL rejects a negative pitch, so everything up to 0.01 is sent as 0.01.
    alSourcef(source, AL_PITCH, p.pitch > 0.01f ? p.pitch : 0.01f);
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    // OpenAL is right-handed: flip z.
    const Vector3 at = p.spatial ? p.position : Vector3::zero();
    alSource3f(source, AL_POSITION, at.x, at.y, -at.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, p.minDistance);
    alSourcef(source, AL_MAX_DISTANCE, p.maxDistance);
}

}  // namespace

AudioSystem::AudioSystem() {
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        LogWarning("AudioSystem: no audio device, sounds will be silent");
        return;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    // On failure the local handles are closed here, as no Device exists yet to do it.
    if (!c || !alcMakeContextCurrent(c)) {
        LogWarning("AudioSystem: cannot create an OpenAL context, sounds will be silent");
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return;
    }
    device = std::make_unique<Device>();
    device->device = d;
    device->context = c;
    if (alcIsExtensionPresent(d, "ALC_SOFT_device_clock")) {
        device->getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(d, "alcGetInteger64vSOFT"));
        if (alIsExtensionPresent("AL_SOFT_source_latency")) {
            device->getSourcedv = reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
        }
    }
    // Gain is full up to minDistance, then falls as its inverse: with minDistance 1 and OpenAL's
    // default rolloff of 1, a source 4 m away plays at 1/4. Past maxDistance it falls no further.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// The device pointer stays null, so this takes the same silent paths as a failed open; only
// wantsDevice tells them apart.
AudioSystem::AudioSystem(Silent) : wantsDevice(false) {}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::HasDevice() const { return device != nullptr; }

std::optional<double> AudioSystem::DeviceClock() const {
    if (!device || !device->getInteger64) return std::nullopt;
    ALCint64SOFT nanoseconds = 0;
    device->getInteger64(device->device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return static_cast<double>(nanoseconds) * 1e-9;
}

float AudioSystem::GroupVolume(AudioGroup group) const {
    const auto index = static_cast<std::size_t>(group);
    // A value outside the enum's groups counts as full volume, so it leaves the mix unchanged.
    return index < groupVolumes.size() ? groupVolumes[index] : 1.0f;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    const auto index = static_cast<std::size_t>(group);
    if (index >= groupVolumes.size()) {
        LogWarning("AudioSystem::SetGroupVolume(): no group {0}", static_cast<int>(group));
        return;
    }
    groupVolumes[index] = std::clamp(volume, 0.0f, 1.0f);
}

// The three multiply: a source at 0.8 in a group at 0.5 under a master of 0.5 plays at 0.2.
float AudioSystem::MixedGain(const VoiceParams& params) const { return params.gain * GroupVolume(params.group) * masterVolume; }

std::optional<float> AudioSystem::DeviceGain(std::uint32_t voice) const {
    if (!device || !voice) return std::nullopt;
    alcMakeContextCurrent(device->context);
    ALfloat gain = 0.0f;
    alGetSourcef(voice, AL_GAIN, &gain);
    // OpenAL reports an error for a voice that has been stopped and deleted, which becomes nullopt
    // here.
    if (alGetError() != AL_NO_ERROR) return std::nullopt;
    return gain;
}

std::uint32_t AudioSystem::StartVoice(const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
                                      const VoiceParams& params) {
    if (!device || !clip || clip->SampleFrames() == 0) return 0;
    alcMakeContextCurrent(device->context);
    const ALuint buffer = device->BufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this one stays silent
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Gain, pitch, position and offset are set before playing, so the first samples heard already
    // have them.
    ApplyParams(source, params, MixedGain(params));
    alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(source);
    device->voices[source] = clip;
    if (onVoiceStarted) {
        VoiceParams mixed = params;
        // The listener gets a copy with the mixed gain, while the caller's params keep the
        // source's own.
        mixed.gain = MixedGain(params);
        onVoiceStarted(*clip, VoiceStartClock(source, offsetSeconds, params.pitch), mixed);
    }
    return source;
}

// Needs a device; StartVoice has checked that. Example: a voice started at offset 0 with pitch 2
// is read at offset 0.02 s when the clock says 5.00 s. It has played for 0.01 s of real time, so
// it started at 4.99 s.
double AudioSystem::VoiceStartClock(std::uint32_t voice, float offsetSeconds, float pitch) const {
    // The mixer thread may already have played part of the voice by now (it catches up in bursts
    // when starved), so the clock alone would name a later start than the one in the output. The
    // source's offset and the clock read together say how far it got and when.
    if (!device->getSourcedv) return DeviceClock().value_or(0.0);
    ALdouble offsetAndClock[2] = {0.0, 0.0};
    device->getSourcedv(voice, AL_SEC_OFFSET_CLOCK_SOFT, offsetAndClock);
    // The offset counts clip seconds, so dividing by pitch gives device seconds, with the same
    // 0.01 floor that ApplyParams uses.
    const double played = std::max(0.0, offsetAndClock[0] - offsetSeconds) / std::max(pitch, 0.01f);
    return offsetAndClock[1] - played;
}

void AudioSystem::UpdateVoice(std::uint32_t voice, const VoiceParams& params) {
    if (!device || !voice) return;
    alcMakeContextCurrent(device->context);
    // The gain is mixed anew on each call, which is how a changed group or master volume reaches
    // voices already playing.
    ApplyParams(voice, params, MixedGain(params));
}

void AudioSystem::PauseVoice(std::uint32_t voice) {
    if (!device || !voice) return;
    alcMakeContextCurrent(device->context);
    alSourcePause(voice);
}

void AudioSystem::ResumeVoice(std::uint32_t voice) {
    if (!device || !voice) return;
    alcMakeContextCurrent(device->context);
    // A paused source continues where it stood, but OpenAL restarts one that is already playing
    // from the beginning.
    alSourcePlay(voice);
}

void AudioSystem::StopVoice(std::uint32_t voice) {
    if (!device || !voice) return;
    // The current context is shared by the whole process, so it is set before the OpenAL calls in
    // case another AudioSystem has changed it.
    alcMakeContextCurrent(device->context);
    ALuint source = voice;
    alSourceStop(source);
    alDeleteSources(1, &source);
    // Dropped only after the source is deleted, since this may release the clip's last owner and
    // let its buffer be swept.
    device->voices.erase(source);
}

void AudioSystem::SetListener(Vector3 position, const Quaternion& rotation) {
    if (!device) return;
    alcMakeContextCurrent(device->context);
    const Vector3 f = rotation * Vector3::forward(), u = rotation * Vector3::up();
    // Forward and up take the same z flip as positions; without it sounds would come from mirrored
    // directions.
    const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
}

void AudioSystem::Render(World& world) {
    if (!device) return;
    // The first enabled listener found wins. With none, the listener keeps its last pose.
    for (AudioListener* listener : world.FindObjectsOfType<AudioListener>()) {
        if (!listener->Enabled()) continue;
        SetListener(listener->GetTransform()->Position(), listener->GetTransform()->Rotation());
        break;
    }
    for (AudioSource* source : world.FindObjectsOfType<AudioSource>()) source->SyncVoices(*this);
}

}  // namespace engine
