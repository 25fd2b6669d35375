#pragma once
// The world's connection to OpenAL Soft: the device, the listener's pose and one OpenAL source
// per playing voice. Sources keep their own time, so without a device (or with OpenAL's null
// output) they behave the same, only silent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "../core/WorldSystem.h"
#include "../math/Quaternion.h"
#include "../math/Vector3.h"
#include "AudioClip.h"
#include "AudioGroup.h"

namespace engine {

class AudioSystem final : public WorldSystem {
public:
    /// Opens the default device; when there is none, logs once and stays silent.
    AudioSystem();
    /// Never touches a device (for tools and tests that want silence for sure).
    struct Silent {};
    explicit AudioSystem(Silent);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool HasDevice() const;
    /// Whether a device was asked for (not built Silent); with no device, sound is missing.
    bool WantsDevice() const { return wantsDevice; }
    float masterVolume = 1.0f;
    /// A group's volume (0..1), on top of its sources' own.
    float GroupVolume(AudioGroup group) const;
    /// Clamped to 0..1; playing voices of the group take it at the next frame's render.
    void SetGroupVolume(AudioGroup group, float volume);
    /// The gain the device itself holds for a voice; none without a device or for voice 0.
    std::optional<float> DeviceGain(std::uint32_t voice) const;

    /// Seconds of sound the device has mixed since it opened (OpenAL Soft's device clock); none
    /// without a device or without the clock. With the wave-file output it is the position in
    /// the written file, which is how tests find a sound in the recording.
    std::optional<double> DeviceClock() const;

    /// Moves the listener and every source's voices to their transforms.
    void Render(World& world) override;

    // Voices, for AudioSource. Voice 0 means "no device voice"; every call accepts it.
    struct VoiceParams {
        float gain = 1.0f;  ///< the source's, before its group's and the master volume
        AudioGroup group = AudioGroup::Effects;
        float pitch = 1.0f;
        bool loop = false;
        bool spatial = false;
        Vector3 position;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
    };
    /// Told of every voice that starts on the device, with the device clock at its start and
    /// what it plays with (pitch, the mixed gain in `gain`).
    std::function<void(const AudioClip& clip, double deviceClock, const VoiceParams& mixed)> onVoiceStarted;
    /// The gain the device mixes a voice with: its source's volume, its group's and the master
    /// volume together.
    float MixedGain(const VoiceParams& params) const;
    std::uint32_t StartVoice(const std::shared_ptr<const AudioClip>& clip, float offsetSeconds, const VoiceParams& params);
    void UpdateVoice(std::uint32_t voice, const VoiceParams& params);
    void PauseVoice(std::uint32_t voice);
    void ResumeVoice(std::uint32_t voice);
    void StopVoice(std::uint32_t voice);
    void SetListener(Vector3 position, const Quaternion& rotation);

private:
    double VoiceStartClock(std::uint32_t voice, float offsetSeconds, float pitch) const;
    struct Device;
    std::unique_ptr<Device> device;
    bool wantsDevice = true;
    AudioGroupVolumes groupVolumes{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
