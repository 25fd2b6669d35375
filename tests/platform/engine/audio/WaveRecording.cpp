/*
 * Sends a process's OpenAL Soft sound into a WAV file, reads such a file back as one channel of
 * floats, and scores how well a clip matches a stretch of it. Prepare has to come before Export,
 * which only puts the path of the written config into the environment. Load fills in the samples
 * and the rate, and Loudness and Match use that rate to turn seconds into sample indices. Match
 * first brings the clip to the recording's rate through Resampled, so that both can be compared
 * sample by sample.
 */
#include "WaveRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/engine/audio/AudioClip.h"

namespace audio_test {

namespace {

// WAV numbers are little-endian. Reading them byte by byte works at any alignment, and widening
// before the shift keeps the top byte out of an int's sign bit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

/// The clip as one channel at `rate`, linearly interpolated, at most `seconds` long.
std::vector<float> Resampled(const engine::AudioClip& clip, int rate, double seconds) {
    // At least one channel, because the count is a divisor below.
    const int channels = std::max(1, clip.Channels());
    const auto& samples = clip.Samples();
    const std::int64_t frames = clip.SampleFrames();
    std::vector<float> mono(static_cast<size_t>(frames));
    for (std::int64_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += samples[static_cast<size_t>(f * channels + c)];
        // Averages the channels and scales to -1..1 in one division: 16384 and 0 in stereo give
        // 16384 / 65536 = 0.25.
        mono[static_cast<size_t>(f)] = sum / (32768.0f * static_cast<float>(channels));
    }
    // Clip frames per output sample. A 22050 Hz clip at a rate of 44100 gives 0.5, so output
    // sample 3 reads at 1.5, halfway between frames 1 and 2.
    const double step = static_cast<double>(clip.Frequency()) / rate;
    const double length = std::min(seconds, static_cast<double>(frames) / clip.Frequency());
    const auto count = static_cast<size_t>(length * rate);
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<size_t>(at);
        const double frac = at - static_cast<double>(k);
        // Past its last frame the clip counts as silence, so the final samples fade towards zero
        // instead of reading outside the vector.
        const float a = k < mono.size() ? mono[k] : 0.0f;
        const float b = k + 1 < mono.size() ? mono[k + 1] : 0.0f;
        out[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

}  // namespace

WaveOutput WaveOutput::Prepare(const std::filesystem::path& folder, const std::string& name) {
    // An ofstream does not create missing folders, so the folder has to exist first.
    std::filesystem::create_directories(folder);
    WaveOutput output{folder / (name + ".wav"), folder / (name + "-alsoft.conf")};
    std::ofstream config(output.configFile, std::ios::trunc);
    config << "[general]\n"
              "drivers = wave\n"
              "channels = stereo\n"
              "sample-type = int16\n"
              "frequency = 44100\n"
              "[wave]\n"
              "file = "
           << output.wavFile.string() << "\n";
    return output;
}

void WaveOutput::Export() const {
    // The 1 replaces a value that is already set. setenv copies its strings, so the variables
    // outlive this object.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", configFile.c_str(), 1);
}

std::optional<WaveRecording> WaveRecording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The RIFF size in bytes 4 to 7 is not checked, so a file whose writer never filled it in
    // still gets through.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    int format = 0, channels = 0, bits = 0;
    WaveRecording recording;
    // Walks the chunks in file order. The format has to come before the data, because the data
    // branch needs the channels, rate and bits and returns as soon as it is done.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        const size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            recording.sampleRate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE names the real format at the start of its sub-format GUID.
            if (format == 0xFFFE && size >= 40 && body + 26 <= bytes.size()) format = U16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels <= 0 || recording.sampleRate <= 0 || (format != 1 && format != 3)) return std::nullopt;
            const size_t available = bytes.size() - body;
            // A size of zero, or one larger than what is left, means the header was not completed;
            // the rest of the file is then the data.
            const size_t length = size == 0 || size > available ? available : size;
            const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            if (frameBytes == 0) return std::nullopt;
            // Whole frames only: 1002 bytes in frames of 4 give 250, and the last 2 bytes are
            // dropped.
            const size_t frames = length / frameBytes;
            recording.mono.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* s = bytes.data() + body + f * frameBytes + static_cast<size_t>(c) * (bits / 8);
                    if (format == 1 && bits == 16) {
                        // The cast to a signed type restores negative samples: 0xC000 becomes
                        // -16384, which is -0.5.
                        sum += static_cast<float>(static_cast<std::int16_t>(U16(s))) / 32768.0f;
                    } else if (format == 3 && bits == 32) {
                        float v = 0.0f;
                        std::memcpy(&v, s, 4);
                        sum += v;
                    } else {
                        return std::nullopt;
                    }
                }
                recording.mono[f] = sum / static_cast<float>(channels);
            }
            return recording;
        }
        // Chunks are padded to an even length, so a body of 5 bytes moves on by 6.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

double WaveRecording::Loudness(double from, double to) const {
    // Clamped while still a double, since converting a negative value to size_t is undefined.
    // Times outside the recording shrink to its ends.
    const auto first = static_cast<size_t>(std::clamp(from * sampleRate, 0.0, static_cast<double>(mono.size())));
    const auto last = static_cast<size_t>(std::clamp(to * sampleRate, 0.0, static_cast<double>(mono.size())));
    if (last <= first) return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) sum += static_cast<double>(mono[i]) * mono[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

double WaveRecording::Match(const engine::AudioClip& clip, double earliest, double latest, double span) const {
    if (sampleRate <= 0) return 0.0;
    const std::vector<float> pattern = Resampled(clip, sampleRate, span);
    double patternEnergy = 0.0;
    for (const float v : pattern) patternEnergy += static_cast<double>(v) * v;
    // A silent clip has no energy to normalize by and would put a zero under the division.
    if (pattern.empty() || patternEnergy <= 0.0) return 0.0;
    const auto n = static_cast<std::int64_t>(pattern.size());
    const auto size = static_cast<std::int64_t>(mono.size());
    // Rounds outwards so that the asked range is fully covered: at 1000 Hz, 0.0105 to 0.0125 s
    // gives lags 10 to 13.
    const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(earliest * sampleRate)));
    // The whole pattern has to fit, so size - n is the last lag possible. It is negative when the
    // pattern is longer than the recording, and the next check then returns 0.
    const auto last = std::min<std::int64_t>(size - n, static_cast<std::int64_t>(std::ceil(latest * sampleRate)));
    if (last < first) return 0.0;
    double energy = 0.0;  // of the recording under the pattern, slid along with it
    for (std::int64_t i = 0; i < n; ++i) energy += static_cast<double>(mono[static_cast<size_t>(first + i)]) * mono[static_cast<size_t>(first + i)];
    double best = 0.0;
    for (std::int64_t lag = first; lag <= last; ++lag) {
        if (lag > first) {
            // Moving on by one sample drops the one before the window and adds the new last one,
            // which saves summing n squares again at each lag.
            const double out = mono[static_cast<size_t>(lag - 1)], in = mono[static_cast<size_t>(lag + n - 1)];
            energy += in * in - out * out;
        }
        double dot = 0.0;
        const float* segment = mono.data() + lag;
        for (std::int64_t i = 0; i < n; ++i) dot += static_cast<double>(segment[i]) * pattern[static_cast<size_t>(i)];
        // Near-silent windows are skipped, as dividing by almost nothing would turn rounding
        // errors into a score. Volume cancels out: doubling the recording doubles both the dot
        // product and the root. Negative correlations leave best at 0.
        if (energy > 1e-12) best = std::max(best, dot / std::sqrt(energy * patternEnergy));
    }
    return best;
}

}  // namespace audio_test
