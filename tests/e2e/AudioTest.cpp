// Sound through the real mixer: headless matches with --audio, their output recorded by OpenAL
// Soft's wave-file driver, and each recording searched for every sound of the match at the moment
// the trace gives for what made it. One match is played with the simulated headset's hands in
// English (its fingertip presses the menu's controls), one with the desktop bot in Chinese. Where
// a match may or may not make a sound (a knock, a turn's time-up, the round's points) it is checked
// when the trace has it; the scene audio test makes the knocks and the time-up for certain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "E2eWorld.h"
#include "WaveRecording.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/device/DataFolder.h"
#include "platform/engine/settings/Settings.h"
#include "scene/SoundBank.h"

namespace e2e {
namespace {

// A clip is found where it plays (about 1 alone, less with the other sounds of that moment)
// and not where it does not (near 0).
constexpr double Found = 0.5;
constexpr double Absent = 0.25;

double Moment(const engine::Json& line) { return line.value("audio", -1.0); }

std::shared_ptr<engine::AudioClip> ContentClip(const std::string& relative) {
    auto clip = engine::AudioClip::Load(engine::ContentFolder() / relative);
    EXPECT_TRUE(clip.ok()) << relative;
    return clip.ok() ? *clip : engine::AudioClip::Silence(relative, 0.1f);
}

struct Listener {
    const char* name;
    std::vector<std::string> flags;
    const char* prompt;                 ///< the hint's spoken prompt in the run's language
    const char* otherPrompt;            ///< the other way of playing's prompt, never spoken here
    std::vector<std::string> required;  ///< sounds every such match makes, beside the prompt
};

/// `seconds` of `clip` from `offset` seconds in.
engine::AudioClip Slice(const engine::AudioClip& clip, double offset, double seconds) {
    const auto channels = static_cast<size_t>(clip.Channels());
    const auto first = static_cast<size_t>(offset * clip.Frequency()) * channels;
    const auto count = std::min(static_cast<size_t>(seconds * clip.Frequency()) * channels, clip.Samples().size() - first);
    return engine::AudioClip(clip.Name() + " slice", {clip.Samples().begin() + static_cast<std::ptrdiff_t>(first),
                                                      clip.Samples().begin() + static_cast<std::ptrdiff_t>(first + count)},
                             clip.Channels(), clip.Frequency());
}

struct Started {
    std::string clip;
    double at = 0.0;
    double length = 0.0;  ///< seconds, at its pitch
    double pitch = 1.0;
};

/// `clip` as a voice at `pitch` plays it: the same samples at a rate `pitch` times its own.
engine::AudioClip AtPitch(const engine::AudioClip& clip, double pitch) {
    return engine::AudioClip(clip.Name(), clip.Samples(), clip.Channels(),
                             static_cast<int>(std::lround(clip.Frequency() * pitch)));
}

/// Whether another sound of the trace than `self` (and the music) sounds within [from, to].
bool Overlapped(const std::vector<Started>& all, const Started& self, double from, double to, const std::string& music) {
    for (const Started& other : all) {
        if (&other == &self || other.clip == music) continue;
        if (other.at < to && other.at + other.length > from) return true;
    }
    return false;
}

TEST(Audio, EverySoundOfAMatchIsHeardThroughTheMixerAtTheMomentsOfItsTrace) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    const std::vector<std::string> common = {"Zap", "Thud", "Fanfare"};
    const Listener runs[] = {
        {"headset, English", {"--vr-sim", "--language", "English"},
         "localization/audio/english/press_trigger_en.wav", "localization/audio/english/click_to_choose_en.wav",
         {"menu_theme_a", "press", "snap", "Start"}},
        {"desktop, Chinese", {"--language", "Chinese"}, "localization/audio/chinese/click_to_choose_zh.wav",
         "localization/audio/chinese/press_trigger_zh.wav", {}},
    };
    // Both play at once, each into a recording of its own (a child takes the output named when it
    // starts), with the music a little lower than it starts by default, kept in its settings.
    std::vector<audio_test::WaveOutput> outputs;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    for (size_t i = 0; i < std::size(runs); ++i) {
        const std::string name = "listener" + std::to_string(i);
        std::filesystem::create_directories(world.folder.Path() / ("data-" + name));
        engine::Settings settings(world.folder.Path() / ("data-" + name) / "settings.json");
        ASSERT_TRUE(settings.SetFloat("___MUSIC_VOLUME___", 0.3f));
        outputs.push_back(audio_test::WaveOutput::Prepare(world.folder.Path() / "audio", "match" + std::to_string(i)));
        outputs.back().Export();
        std::vector<std::string> flags = runs[i].flags;
        for (const char* flag : {"--audio", "--autoplay", "--quit-after-match", "--rounds", "1"}) flags.emplace_back(flag);
        clients.push_back(world.StartClient(name, flags));
    }

    const auto zap = tower::SoundBank::Zap();
    const auto thud = tower::SoundBank::Thud();
    const std::string music = "menu_theme_a";
    // Every sound a match makes, by the clip's name.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> sounds = {
        {music, ContentClip("music/menu_theme_a.wav")},
        {"press", ContentClip("sounds/press.wav")},
        {"snap", ContentClip("sounds/snap.wav")},
        {"Start", tower::SoundBank::Start()},
        {"Zap", zap},
        {"Thud", thud},
        {"Knock", tower::SoundBank::Knock()},
        {"Points", tower::SoundBank::Points()},
        {"Fanfare", tower::SoundBank::Fanfare()},
        {"TimeUp", tower::SoundBank::TimeUp()},
    };
    for (size_t i = 0; i < std::size(runs); ++i) {
        const Listener& run = runs[i];
        SCOPED_TRACE(run.name);
        const auto code = clients[i]->Wait(180s);
        const Trace trace = world.TraceOf("listener" + std::to_string(i));
        ASSERT_TRUE(code.has_value()) << "still running\n" << trace.Dump();
        ASSERT_EQ(*code, 0) << clients[i]->Log();
        const auto recording = audio_test::WaveRecording::Load(outputs[i].wavFile);
        ASSERT_TRUE(recording.has_value()) << "no recording at " << outputs[i].wavFile << "\n" << clients[i]->Log();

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
        // Not a zap, unless the last removal's zap still sounds there (the bear fell at once).
        const bool zapNear = std::any_of(removals.begin(), removals.end(), [&](const engine::Json& removal) {
            return Moment(removal) > landed - 0.15 - 0.3 - zap->Length() && Moment(removal) < landed + 0.05;
        });
        if (!zapNear) {
            EXPECT_LT(recording->Match(*zap, landed - 0.15, landed + 0.05), Absent);
        }

        // A fingertip's press clicks (a level slot snaps) where the trace says the control took it.
        for (const auto& press : trace.Events("press")) {
            const std::string id = press.value("id", "");
            const double at = Moment(press);
            SCOPED_TRACE("press of " + id + " at " + std::to_string(at));
            const auto& clip = sounds.at(id.starts_with("Slot") ? "snap" : "press");
            EXPECT_GT(recording->Match(*clip, at - 0.15, at + 0.05), Found);
        }

        // Every sound the trace says started is in the recording where it started (unless another
        // sound plays over it there); the prompt, in the game's language, and the required ones are.
        const auto prompt = ContentClip(run.prompt);
        sounds[prompt->Name()] = prompt;
        std::vector<Started> started;
        for (const auto& sound : trace.Events("sound")) {
            const std::string clip = sound.value("clip", "");
            const double pitch = sound.value("pitch", 1.0);
            if (sounds.contains(clip)) started.push_back({clip, sound.value("start", -1.0), sounds.at(clip)->Length() / pitch, pitch});
        }
        const std::string otherPrompt = ContentClip(run.otherPrompt)->Name();
        for (const auto& sound : trace.Events("sound")) EXPECT_NE(sound.value("clip", ""), otherPrompt);
        std::set<std::string> heard;
        for (const Started& s : started) {
            if (s.clip == music) continue;
            const double match = recording->Match(AtPitch(*sounds.at(s.clip), s.pitch), s.at - 0.01, s.at + 0.06, 1.0);
            if (match > Found) heard.insert(s.clip);
            const bool alone = !Overlapped(started, s, s.at - 0.05, s.at + std::min(s.length, 1.0), music);
            if (alone) {
                EXPECT_GT(match, Found) << s.clip << " at " << s.at;
            }
        }
        // The music through a stretch of the menu where nothing else sounds.
        const auto track = sounds.at(music);
        for (const Started& s : started) {
            if (s.clip != music) continue;
            for (double offset = 0.2; offset + 0.6 < track->Length() && s.at + offset + 0.6 < recording->Seconds(); offset += 0.1) {
                const double from = s.at + offset;
                if (Overlapped(started, s, from - 0.05, from + 0.65, music)) continue;
                const bool inMenu = [&] {
                    for (const auto& state : trace.Events("state")) {
                        if (Moment(state) > s.at && Moment(state) < from + 0.6) return false;
                    }
                    return true;
                }();
                if (!inMenu) break;
                const double match = recording->Match(Slice(*track, offset, 0.5), from - 0.01, from + 0.06, 0.5);
                if (match > Found) heard.insert(music);
                break;
            }
        }
        std::vector<std::string> required = common;
        required.insert(required.end(), run.required.begin(), run.required.end());
        required.push_back(prompt->Name());
        for (const std::string& clip : required) EXPECT_TRUE(heard.contains(clip)) << clip << " is not in the recording\n";
    }
}

}  // namespace
}  // namespace e2e
