#pragma once
// Decoded sound: 16-bit samples, interleaved by channel. Loaded from WAV or OGG files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../io/Result.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    /// WAV, OGG, FLAC... whatever libsndfile reads.
    static Result<std::shared_ptr<AudioClip>> Load(const std::filesystem::path& file);
    /// Load, or a silent clip (and the path in the log) when the file is missing or unreadable.
    static std::shared_ptr<AudioClip> LoadOrSilence(const std::filesystem::path& file);
    /// `seconds` of silence.
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int sampleRate = 22050);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int Frequency() const { return sampleRate; }
    std::int64_t SampleFrames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
    float Length() const;  ///< seconds
    const std::vector<std::int16_t>& Samples() const { return samples; }

private:
    std::string name;
    std::vector<std::int16_t> samples;
    int channels = 1;
    int sampleRate = 22050;
};

}  // namespace engine
