// Sound through the real mixer: a headless match with --audio, its output recorded by OpenAL
// Soft's wave-file driver, and the recording searched for each sound at the moment the trace
// gives for what made it.

#include <gtest/gtest.h>

#include <string>

#include "E2eWorld.h"
#include "WaveRecording.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/device/DataFolder.h"
#include "scene/SoundBank.h"

namespace e2e {
namespace {

// A clip is found where it plays (about 1 alone, less with the other sounds of that moment)
// and not where it does not (near 0).
constexpr double Found = 0.5;
constexpr double Absent = 0.25;

double Moment(const engine::Json& line) { return line.value("audio", -1.0); }

TEST(Audio, AMatchIsHeardThroughTheMixerAtTheMomentsOfItsTrace) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    const audio_test::WaveOutput output = audio_test::WaveOutput::Prepare(world.folder.Path() / "audio", "match");
    output.Export();  // the client inherits it
    auto client = world.StartClient("listener", {"--audio", "--autoplay", "--quit-after-match", "--rounds", "1"});
    const auto code = client->Wait(120s);
    const Trace trace = world.TraceOf("listener");
    ASSERT_TRUE(code.has_value()) << "still running\n" << trace.Dump();
    ASSERT_EQ(*code, 0) << client->Log();
    const auto recording = audio_test::WaveRecording::Load(output.wavFile);
    ASSERT_TRUE(recording.has_value()) << "no recording at " << output.wavFile << "\n" << client->Log();

    const auto zap = tower::SoundBank::Zap();
    const auto thud = tower::SoundBank::Thud();
    const auto prompt = engine::AudioClip::Load(engine::ContentFolder() / "localization/audio/english/press_trigger_en.wav");
    ASSERT_TRUE(prompt);

    // The wand's zap at every removal; the bear's thud, not a zap, where it lands.
    const auto removals = trace.Events("removal");
    ASSERT_FALSE(removals.empty()) << trace.Dump();
    for (const auto& removal : removals) {
        const double at = Moment(removal);
        SCOPED_TRACE("removal at " + std::to_string(at));
        ASSERT_GE(at, 0.0) << "every line carries the device clock";
        EXPECT_GT(recording->Match(*zap, at - 0.15, at + 0.05), Found);
    }
    const auto rounds = trace.Events("round");
    ASSERT_EQ(rounds.size(), 1u) << trace.Dump();
    const double landed = Moment(rounds[0]);
    EXPECT_GT(recording->Match(*thud, landed - 0.15, landed + 0.05), Found);
    EXPECT_LT(recording->Match(*zap, landed - 0.15, landed + 0.05), Absent);

    // The hint at the right hand speaks when it first shows, in the game's language.
    bool spoken = false;
    for (const auto& sound : trace.Events("sound")) {
        if (sound.value("clip", "") != "press_trigger_en") continue;
        spoken = true;
        const double at = sound.value("start", -1.0);
        EXPECT_GT(recording->Match(**prompt, at - 0.01, at + 0.06, 1.0), Found) << "at " << at;
    }
    EXPECT_TRUE(spoken) << trace.Dump();
}

}  // namespace
}  // namespace e2e
