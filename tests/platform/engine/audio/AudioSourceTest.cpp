/*
 * These tests build small worlds, play clips in them and compare what the sources and clips report
 * with known lengths. Sound files are made on the spot: Wav assembles the bytes by hand and
 * WriteWav stores them under the test temp directory, while the format test writes through
 * libsndfile. Time is game time, moved by World::Step, so nothing waits for real playback.
 * StopsAfter turns that stepping into a measured duration, which the timing tests compare with
 * clip length, pitch and delay.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/World.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"

namespace engine {
namespace {

// Stop times are seen at frame boundaries, so the timing checks allow 1.5 frames, or 15 ms, of
// error.
constexpr float Frame = 0.01f;

// ctest sets this too; run by hand, the binary should still get OpenAL's null output.
[[maybe_unused]] const bool nullAudioOutput = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// A mono 16-bit WAV file of `seconds` of a quiet tone.
Bytes Wav(float seconds, int rate = 8000) {
    // The fraction is dropped, so the clip can be up to one sample shorter than asked; 1.0 s at
    // 8000 Hz gives exactly 8000 frames.
    const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    Bytes out;
    // WAV numbers are little-endian, so the low byte goes out first whatever the host's byte
    // order.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i])); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 36 further header bytes plus two per
    // frame. For 8000 frames that is 16036 in a file of 16044 bytes.
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, which for one channel of two-byte samples is twice the rate.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    // A square wave, 20 samples up and 20 down, which is 200 Hz at the default rate.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 40) < 20 ? 1000 : -1000));
    return out;
}

std::filesystem::path WriteWav(const char* name, float seconds) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "audio-tests";
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    EXPECT_TRUE(WriteFileAtomic(file, Wav(seconds)));
    return file;
}

enum class Backend { NoSystem, Silent, Device };

// Seconds of game time until IsPlaying turns false (frames of 10 ms), or -1 if still playing at `limit`.
float StopsAfter(World& world, AudioSource& source, float limit) {
    // The source is asked before each step, so the result is the time already stepped, and a
    // source that is not playing gives 0. The check after the loop covers a source that stops
    // during the very last step.
    for (float t = 0.0f; t < limit; t += Frame) {
        if (!source.IsPlaying()) return t;
        world.Step(Frame);
    }
    return source.IsPlaying() ? -1.0f : limit;
}

TEST(AudioSource, KeepsTimeWithOrWithoutADevice) {
    const auto file = WriteWav("one-second.wav", 1.0f);
    struct Case { const char* name; std::function<void(AudioSource&)> start; float stopsAfter; };
    const Case cases[] = {
        {"plays its length", [](AudioSource& s) { s.Play(); }, 1.0f},
        {"double pitch halves it", [](AudioSource& s) { s.pitch = 2.0f; s.Play(); }, 0.5f},
        {"half pitch doubles it", [](AudioSource& s) { s.pitch = 0.5f; s.Play(); }, 2.0f},
        {"delay comes first", [](AudioSource& s) { s.PlayDelayed(0.5f); }, 1.5f},
        {"loop never ends", [](AudioSource& s) { s.loop = true; s.Play(); }, -1.0f},
        {"one-shot", [](AudioSource& s) { s.PlayOneShot(s.clip, 0.5f); }, 1.0f},
    };
    for (Backend backend : {Backend::NoSystem, Backend::Silent, Backend::Device}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / backend " + std::to_string(static_cast<int>(backend)));
            World world;
            // NoSystem adds nothing here, so that round shows the source keeping time in a world
            // without an audio system.
            if (backend == Backend::Silent) world.AddSystem<AudioSystem>(AudioSystem::Silent{});
            if (backend == Backend::Device) {
                auto* system = world.AddSystem<AudioSystem>();
                EXPECT_TRUE(system->HasDevice()) << "OpenAL's null output counts as a device";
            }
            GameObject* o = world.CreateGameObject("Speaker");
            auto* source = o->AddComponent<AudioSource>();
            source->clip = AudioClip::LoadOrSilence(file);
            // The expected stop times below assume a one-second clip, so a failed load, which
            // would give silence of another length, ends the test here.
            ASSERT_NEAR(source->clip->Length(), 1.0f, 1e-3f);
            c.start(*source);
            EXPECT_TRUE(source->IsPlaying());
            // The limit lies above the longest finite case, 2 s at half pitch, so -1 can be told
            // apart from a clip that is merely slow.
            const float stopped = StopsAfter(world, *source, 3.0f);
            if (c.stopsAfter < 0) {
                EXPECT_LT(stopped, 0.0f);
            } else {
                EXPECT_NEAR(stopped, c.stopsAfter, 1.5f * Frame);
            }
        }
    }
}

TEST(AudioSource, PauseHoldsTheClockAndStopEndsIt) {
    World world;
    world.AddSystem<AudioSystem>();
    auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::Silence("beep", 1.0f);
    source->Play();
    world.StepFor(0.4f, Frame);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    world.StepFor(2.0f, Frame);
    EXPECT_NEAR(source->Time(), 0.4f, 1.5f * Frame);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // The 2 s spent paused must not count: 1.0 s of clip less the 0.4 s already played leaves 0.6
    // s.
    EXPECT_NEAR(StopsAfter(world, *source, 2.0f), 0.6f, 1.5f * Frame);

    source->Play();
    world.StepFor(0.1f, Frame);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

TEST(AudioSource, PlayClipAtPointLeavesWhenTheClipEnds) {
    World world;
    world.AddSystem<AudioSystem>();
    world.CreateGameObject("Ears")->AddComponent<AudioListener>();
    AudioSource* source = AudioSource::PlayClipAtPoint(world, AudioClip::Silence("thud", 0.3f), {1, 2, 3});
    ASSERT_NE(source, nullptr);
    // The Ref turns false once the object is destroyed, whereas the raw source pointer would
    // dangle, so the last check goes through the Ref alone.
    const Ref<GameObject> object = source->GetGameObject();
    EXPECT_EQ(object->GetTransform()->Position(), Vector3(1, 2, 3));
    world.StepFor(0.2f, Frame);
    EXPECT_TRUE(object);
    EXPECT_TRUE(source->IsPlaying());
    // The total is now 0.4 s, past the clip's 0.3 s, so the object must have removed itself.
    world.StepFor(0.2f, Frame);
    EXPECT_FALSE(object);
}

TEST(AudioClip, ReadsWavAndOggWithTheirLengthAndFormat) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "audio-tests";
    std::filesystem::create_directories(dir);
    struct Case { const char* name; int format; int channels; int rate; float seconds; };
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.75f},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        SF_INFO info{};
        info.channels = c.channels;
        info.samplerate = c.rate;
        info.format = c.format;
        SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
        const auto frames = static_cast<sf_count_t>(c.seconds * static_cast<float>(c.rate));
        std::vector<short> samples(static_cast<size_t>(frames * c.channels));
        // The index runs over interleaved samples, so the sign flips every 50 frames in mono and
        // every 25 in stereo.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>((i / 50) % 2 ? 3000 : -3000);
        sf_writef_short(out, samples.data(), frames);
        // Closing finishes the file, so it has to come before the clip is loaded from it.
        sf_close(out);
        auto clip = AudioClip::Load(file);
        ASSERT_TRUE(clip) << clip.error();
        EXPECT_EQ((*clip)->Channels(), c.channels);
        EXPECT_EQ((*clip)->Frequency(), c.rate);
        EXPECT_NEAR((*clip)->Length(), c.seconds, 0.01f);
        // Vorbis is lossy, so samples can't be compared one by one. Finding more than half of them
        // above 1000, from a source at 3000, shows that real sound was decoded.
        int loud = 0;
        for (short s : (*clip)->Samples()) loud += std::abs(s) > 1000;
        EXPECT_GT(loud, static_cast<int>(samples.size() / 2));
    }
}

TEST(AudioClip, MissingOrBrokenFilesAreLoggedAndSilent) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "audio-tests";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteFileAtomic(dir / "garbage.ogg", std::string_view("OggS but not really a stream")));
    Bytes wav = Wav(0.5f);
    // Thirty bytes end inside the fmt chunk, 10 bytes into its 16, so neither the full format nor
    // a data chunk remains.
    wav.resize(30);
    ASSERT_TRUE(WriteFileAtomic(dir / "cut.wav", wav));
    for (const auto& file : {dir / "missing.wav", dir / "garbage.ogg", dir / "cut.wav"}) {
        SCOPED_TRACE(file.string());
        EXPECT_FALSE(AudioClip::Load(file));
        // The capture starts after the plain Load, so a message found in it comes from
        // LoadOrSilence.
        LogCapture log;
        const auto clip = AudioClip::LoadOrSilence(file);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_FLOAT_EQ(clip->Length(), 0.0f);
        World world;
        world.AddSystem<AudioSystem>();
        auto* source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
        world.Step(Frame);
        EXPECT_FALSE(source->IsPlaying());
    }
}

}  // namespace
}  // namespace engine
