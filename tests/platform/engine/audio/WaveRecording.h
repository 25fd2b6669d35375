#pragma once
// What the game played, as OpenAL Soft's wave-file output wrote it: set-up of that output for a
// process about to start, the recording read back, and a search for a clip in it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace audio_test {

/// The environment that sends a process's OpenAL Soft output into `wavFile` instead of a sound
/// card: ALSOFT_DRIVERS=wave and ALSOFT_CONF naming a config file written next to it.
struct WaveOutput {
    std::filesystem::path wavFile;
    std::filesystem::path configFile;

    /// Writes the config (stereo, 16 bit, 44.1 kHz) and returns the pair.
    static WaveOutput Prepare(const std::filesystem::path& folder, const std::string& name);
    /// Puts the two variables into this process's environment (children inherit them). OpenAL
    /// reads them once, at its first call in a process.
    void Export() const;
};

/// A recording, mixed down to one channel.
struct WaveRecording {
    int sampleRate = 0;
    std::vector<float> mono;  ///< -1..1

    /// Reads PCM 16-bit or float WAV files; also one whose writer was stopped before it could
    /// write the chunk sizes (the data then runs to the end of the file).
    static std::optional<WaveRecording> Load(const std::filesystem::path& file);

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(mono.size()) / sampleRate : 0.0; }
    /// Root mean square between two times, seconds.
    double Loudness(double from, double to) const;
    /// How well `clip` (its first `span` seconds at most) matches the recording when it starts
    /// anywhere from `earliest` to `latest` seconds: the best normalized cross-correlation, 0..1.
    /// About 1 where the clip plays alone, whatever its volume; near 0 where it does not play.
    double Match(const engine::AudioClip& clip, double earliest, double latest, double span = 0.5) const;
};

}  // namespace audio_test
