/*
 * Builds mono 16-bit clips from formulas. Make samples a function of time and noise into a buffer,
 * and each sound supplies that function, the jingles through Note and Tune. Each call computes a
 * new clip, so a caller that needs a sound often should keep the pointer.
 */
#include "SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace tower {

namespace {

constexpr double Pi = 3.14159265358979323846;

// `wave` gets the time in seconds and a noise value, and returns a level meant to lie within -1 to
// 1.
template <class Wave>
std::shared_ptr<engine::AudioClip> Make(const char* name, double seconds, Wave wave) {
    // Truncates to whole frames: 0.35 s at 22050 Hz is 7717.5, so 7717 frames.
    const int frames = static_cast<int>(seconds * SoundBank::SampleRate);
    std::vector<std::int16_t> samples(static_cast<size_t>(frames));
    // The fixed seed makes a sound come out the same on every run.
    std::uint32_t noise = 0x2545F491u;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give 0 up to just below 1, stretched here to -1 up to
        // just below 1.
        const double random = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double t = static_cast<double>(i) / SoundBank::SampleRate;
        // Clamping comes before the conversion, so a wave that is too loud is flattened at 30000
        // instead of overflowing 16 bits.
        samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(std::clamp(wave(t, random), -1.0, 1.0) * 30000.0));
    }
    return std::make_shared<engine::AudioClip>(name, std::move(samples), 1, SoundBank::SampleRate);
}

/// A note with a soft 5 ms attack and an exponential fade, with a touch of its octave.
double Note(double t, double frequency, double decay) {
    // Tune passes negative times for notes still to come; without this the exponential would grow
    // instead of fade.
    if (t < 0.0) return 0.0;
    const double attack = std::min(1.0, t / 0.005);
    // The two sines reach at most 1 + 0.3, so dividing by 1.3 keeps a note within -1 to 1.
    return attack * std::exp(-t * decay) * (std::sin(2.0 * Pi * frequency * t) + 0.3 * std::sin(4.0 * Pi * frequency * t)) / 1.3;
}

/// Notes one after another, each `step` seconds after the one before it.
double Tune(double t, std::initializer_list<double> frequencies, double step, double decay) {
    double sum = 0.0;
    int i = 0;
    // Earlier notes ring on under later ones, so the sum can pass 1; callers scale it down.
    for (const double f : frequencies) sum += Note(t - step * i++, f, decay);
    return sum;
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
    // The phase is the integral of the frequency: 1800t - 3750t² has the slope 1800 - 7500t, which
    // is 300 at 0.2 s.
    return Make("Zap", 0.2, [](double t, double) {
        // Instantaneous frequency falls from 1800 Hz to 300 Hz over the clip.
        const double phase = 2.0 * Pi * (1800.0 * t - 3750.0 * t * t);
        return 0.6 * std::sin(phase) * std::exp(-t * 9.0);
    });
}

std::shared_ptr<engine::AudioClip> SoundBank::Knock() {
    return Make("Knock", 0.12, [](double t, double random) {
        // Hard wood rings at a few inharmonic modes for a few hundredths of a second.
        const double modes = std::sin(2.0 * Pi * 820.0 * t) * std::exp(-t * 60.0) +
                             0.6 * std::sin(2.0 * Pi * 1370.0 * t) * std::exp(-t * 80.0) +
                             0.4 * std::sin(2.0 * Pi * 2230.0 * t) * std::exp(-t * 110.0);
        // Fades to about 2% within 10 ms, so the noise marks only the moment of impact.
        const double click = random * std::exp(-t * 400.0);
        return 0.55 * modes + 0.4 * click;
    });
}

std::shared_ptr<engine::AudioClip> SoundBank::Start() {
    return Make("Start", 0.45, [](double t, double) { return 0.6 * Tune(t, {523.25, 659.25, 783.99}, 0.1, 9.0); });
}

std::shared_ptr<engine::AudioClip> SoundBank::Points() {
    return Make("Points", 0.3, [](double t, double) { return 0.6 * Tune(t, {987.77, 1318.51}, 0.07, 12.0); });
}

std::shared_ptr<engine::AudioClip> SoundBank::Fanfare() {
    return Make("Fanfare", 1.2, [](double t, double) {
        // The last note starts at 0.42 = 3 × 0.14 s, on the tune's next beat, and its slower decay
        // lets it ring through the rest of the clip.
        return 0.5 * (Tune(t, {523.25, 659.25, 783.99}, 0.14, 6.0) + Note(t - 0.42, 1046.5, 2.5));
    });
}

std::shared_ptr<engine::AudioClip> SoundBank::TimeUp() {
    return Make("TimeUp", 0.5, [](double t, double) {
        // Odd harmonics of 196 Hz (a hollow square) pulsing 8 times a second.
        double buzz = 0.0;
        for (int k = 1; k <= 7; k += 2) buzz += std::sin(2.0 * Pi * 196.0 * k * t) / k;
        // Swings between 0.2 and 1.0, so the buzz never falls quite silent between pulses.
        const double pulse = 0.6 + 0.4 * std::sin(2.0 * Pi * 8.0 * t);
        // The last factor fades the final 0.05 s to zero so the clip ends without a click; its 0.5
        // must match the length given to Make.
        return 0.45 * buzz * pulse * std::min(1.0, (0.5 - t) / 0.05);
    });
}

}  // namespace tower
