// The real mixer's output, written by OpenAL Soft's wave-file driver: a headless application
// opens the device only when asked, and every clip it plays is in the file at the device clock
// the audio system reported for its start.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "TestCertificates.h"
#include "WaveRecording.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/shell/Application.h"

namespace engine {
namespace {

// OpenAL reads its driver choice once per process, so the whole binary records into one file, in
// a folder of this run's own: the wave output truncates and rewrites its file in place, so two runs
// at once sharing a path would each read back a recording spliced from both.
const test_support::TempFolder folder;
const audio_test::WaveOutput output = [] {
    auto prepared = audio_test::WaveOutput::Prepare(folder.Path() / "wave-output", "mix");
    prepared.Export();
    return prepared;
}();

std::shared_ptr<AudioClip> Clip(const char* name, double seconds, double (*wave)(double t, int i)) {
    constexpr int Rate = 22050;
    std::vector<std::int16_t> samples(static_cast<size_t>(seconds * Rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(std::lround(wave(static_cast<double>(i) / Rate, static_cast<int>(i)) * 20000.0));
    }
    return std::make_shared<AudioClip>(name, std::move(samples), 1, Rate);
}

Application Headless(bool audio) {
    ApplicationOptions options;
    options.headless = true;
    options.audio = audio;
    return Application(options);
}

TEST(WaveOutput, HeadlessRunsOpenTheDeviceOnlyWithTheAudioFlag) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        bool device;
    };
    const Case cases[] = {
        {"headless", {"--headless"}, false},
        {"headless with --audio", {"--headless", "--audio"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationOptions options;
        CLI::App app;
        ApplicationOptions::AddFlags(app, options);
        std::vector<std::string> args(c.flags.rbegin(), c.flags.rend());  // CLI11 takes them last first
        app.parse(args);
        Application application(options);
        ASSERT_TRUE(application.Open());
        EXPECT_EQ(application.GetAudio().HasDevice(), c.device);
        EXPECT_EQ(application.GetAudio().DeviceClock().has_value(), c.device);
    }
}

TEST(WaveOutput, EachClipIsRecordedAtTheDeviceClockOfItsStart) {
    const auto chirp = Clip("Chirp", 0.3, [](double t, int) { return std::sin(2.0 * 3.14159265 * (600.0 * t + 2000.0 * t * t)); });
    const auto noise = Clip("Noise", 0.3, [](double, int i) {
        const auto x = static_cast<std::uint32_t>(i) * 2654435761u;
        return static_cast<double>(x >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    });
    std::vector<std::pair<std::string, double>> started;
    {
        Application application = Headless(true);
        ASSERT_TRUE(application.Open());
        ASSERT_TRUE(application.GetAudio().HasDevice());
        application.GetAudio().onVoiceStarted = [&](const AudioClip& clip, double clock, const AudioSystem::VoiceParams&) {
            started.emplace_back(clip.Name(), clock);
        };
        World& world = application.GetWorld();
        auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        // The mixer runs in real time, so the frames do too.
        const auto begin = std::chrono::steady_clock::now();
        auto previous = begin;
        bool chirped = false, noised = false;
        for (double elapsed = 0.0; elapsed < 1.4;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            elapsed = std::chrono::duration<double>(now - begin).count();
            if (!chirped && elapsed > 0.2) {
                source->clip = chirp;
                source->Play();
                chirped = true;
            }
            if (!noised && elapsed > 0.75) {
                source->PlayOneShot(noise);
                noised = true;
            }
            world.Step(static_cast<float>(std::chrono::duration<double>(now - previous).count()));
            previous = now;
        }
    }  // closing the device finishes the file
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].first, "Chirp");
    EXPECT_EQ(started[1].first, "Noise");
    const double chirpAt = started[0].second, noiseAt = started[1].second;
    EXPECT_GT(noiseAt - chirpAt, 0.4);

    const auto recording = audio_test::WaveRecording::Load(output.wavFile);
    ASSERT_TRUE(recording.has_value()) << output.wavFile;
    EXPECT_EQ(recording->sampleRate, 44100);
    ASSERT_GT(recording->Seconds(), noiseAt + 0.3);
    // The mixer takes a source in at its next update, a few hundredths of a second at most.
    EXPECT_GT(recording->Match(*chirp, chirpAt - 0.005, chirpAt + 0.06), 0.9);
    EXPECT_GT(recording->Match(*noise, noiseAt - 0.005, noiseAt + 0.06), 0.9);
    // Each clip is found only where it plays, and only as itself.
    EXPECT_LT(recording->Match(*chirp, noiseAt - 0.005, noiseAt + 0.06), 0.3);
    EXPECT_LT(recording->Match(*noise, chirpAt - 0.005, chirpAt + 0.06), 0.3);
    EXPECT_LT(recording->Loudness(0.0, chirpAt - 0.01), 1e-4);
    EXPECT_GT(recording->Loudness(chirpAt + 0.05, chirpAt + 0.25), 0.1);
}

TEST(WaveOutput, AGroupsVolumeScalesItsVoicesInTheMixAtOnce) {
    const auto tone = Clip("Tone", 2.0, [](double t, int) { return std::sin(2.0 * 3.14159265 * 440.0 * t); });
    double startedAt = -1.0, changedAt = -1.0;
    {
        Application application = Headless(true);
        ASSERT_TRUE(application.Open());
        AudioSystem& audio = application.GetAudio();
        ASSERT_TRUE(audio.HasDevice());
        audio.onVoiceStarted = [&](const AudioClip&, double clock, const AudioSystem::VoiceParams&) { startedAt = clock; };
        World& world = application.GetWorld();
        auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->clip = tone;
        source->loop = true;
        source->Play();
        const auto begin = std::chrono::steady_clock::now();
        auto previous = begin;
        for (double elapsed = 0.0; elapsed < 1.2;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            elapsed = std::chrono::duration<double>(now - begin).count();
            if (changedAt < 0.0 && elapsed > 0.6) {
                audio.SetGroupVolume(AudioGroup::Effects, 0.25f);
                audio.SetGroupVolume(AudioGroup::Music, 0.0f);  // another group's fader: no effect here
                changedAt = audio.DeviceClock().value_or(-1.0);
            }
            world.Step(static_cast<float>(std::chrono::duration<double>(now - previous).count()));
            previous = now;
        }
        EXPECT_FLOAT_EQ(source->MixedGain(), 0.25f);
    }
    ASSERT_GE(startedAt, 0.0);
    ASSERT_GT(changedAt, startedAt + 0.3);
    const auto recording = audio_test::WaveRecording::Load(output.wavFile);
    ASSERT_TRUE(recording.has_value()) << output.wavFile;
    const double before = recording->Loudness(startedAt + 0.1, changedAt - 0.05);
    const double after = recording->Loudness(changedAt + 0.1, changedAt + 0.4);
    ASSERT_GT(before, 0.05);
    EXPECT_NEAR(after / before, 0.25, 0.03);
}

}  // namespace
}  // namespace engine
