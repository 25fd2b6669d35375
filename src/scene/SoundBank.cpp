/*
 * Computes two short mono clips sample by sample. Thud and Zap hand Make a duration and a function
 * of time and noise that returns roughly -1 to 1; Make turns it into 16-bit samples.
 */
#include "SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace tower {

namespace {

constexpr double Pi = 3.14159265358979323846;

template <class Wave>
std::shared_ptr<engine::AudioClip> Make(const char* name, double seconds, Wave wave) {
    const int frames = static_cast<int>(seconds * SoundBank::SampleRate);
    std::vector<std::int16_t> samples(static_cast<size_t>(frames));
    // The fixed seed makes the noise, and so the clip, the same at each call; the generator relies
    // on unsigned wrap at 32 bits.
    std::uint32_t noise = 0x2545F491u;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double random = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double t = static_cast<double>(i) / SoundBank::SampleRate;
        // Thud's knock and rattle can add up to just over 1, so the clamp comes before the
        // scaling; 30000 stays inside the 16-bit range.
        samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(std::clamp(wave(t, random), -1.0, 1.0) * 30000.0));
    }
    return std::make_shared<engine::AudioClip>(name, std::move(samples), 1, SoundBank::SampleRate);
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundBank::Thud() {
    return Make("Thud", 0.35, [](double t, double random) {
        const double body = std::sin(2.0 * Pi * 90.0 * t) * std::exp(-t * 14.0);
        const double rattle = random * 0.35 * std::exp(-t * 40.0);
        return 0.8 * body + rattle;
    });
}

std::shared_ptr<engine::AudioClip> SoundBank::Zap() {
    return Make("Zap", 0.2, [](double t, double) {
        // Instantaneous frequency falls from 1800 Hz to 300 Hz over the clip.
        const double phase = 2.0 * Pi * (1800.0 * t - 3750.0 * t * t);
        return 0.6 * std::sin(phase) * std::exp(-t * 9.0);
    });
}

}  // namespace tower
