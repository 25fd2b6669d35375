/*
 * Decodes sound files through libsndfile into 16-bit samples held in memory, or makes silent clips
 * of a given length. Load reports problems in its Result, while LoadOrSilence logs them and hands
 * back an empty clip, so its callers need no null check.
 */
#include "AudioClip.h"

#include <sndfile.h>

#include <fmt/format.h>

#include "../log/Log.h"

namespace engine {

// Channels and rate are forced to usable values here, which keeps Length and SampleFrames from
// dividing by zero.
AudioClip::AudioClip(std::string name_, std::vector<std::int16_t> samples_, int channels_, int sampleRate_)
    : name(std::move(name_)), samples(std::move(samples_)), channels(channels_ < 1 ? 1 : channels_),
      sampleRate(sampleRate_ < 1 ? 22050 : sampleRate_) {}

// Counts frames, not samples: 44100 stereo samples at 22050 Hz are 22050 frames, so 1 second.
float AudioClip::Length() const { return static_cast<float>(SampleFrames()) / static_cast<float>(sampleRate); }

Result<std::shared_ptr<AudioClip>> AudioClip::Load(const std::filesystem::path& file) {
    using Out = Result<std::shared_ptr<AudioClip>>;
    SF_INFO info{};
    SNDFILE* raw = sf_open(file.c_str(), SFM_READ, &info);
    if (!raw) {
        return Out::Failure(fmt::format("AudioClip::Load(): cannot read {0}: {1}", file.string(), sf_strerror(nullptr)));
    }
    std::unique_ptr<SNDFILE, decltype(&sf_close)> sound(raw, &sf_close);
    constexpr sf_count_t maxFrames = 48000LL * 60 * 30;  // half an hour is more than any clip we ship
    // The header's figures are checked before they size the buffer. The limit counts frames, so it
    // is 30 minutes at 48 kHz and longer at lower rates.
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.frames < 0 || info.frames > maxFrames) {
        return Out::Failure(fmt::format("AudioClip::Load(): {0} has an unusable format", file.string()));
    }
    std::vector<std::int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sound.get(), samples.data(), info.frames);
    // Fewer frames may be decoded than the header promised: 600 read out of 1000 in stereo leaves
    // 1200 samples, not 2000 with a silent tail.
    samples.resize(static_cast<size_t>(read < 0 ? 0 : read) * static_cast<size_t>(info.channels));
    return Out(std::make_shared<AudioClip>(file.stem().string(), std::move(samples), info.channels, info.samplerate));
}

std::shared_ptr<AudioClip> AudioClip::LoadOrSilence(const std::filesystem::path& file) {
    auto clip = Load(file);
    if (clip) return *clip;
    LogWarning(clip.error());
    return Silence(file.stem().string(), 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    const auto frames = static_cast<size_t>(seconds > 0 ? seconds * static_cast<float>(sampleRate) : 0);
    return std::make_shared<AudioClip>(std::move(name), std::vector<std::int16_t>(frames, 0), 1, sampleRate);
}

}  // namespace engine
