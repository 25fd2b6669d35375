// The main scene's own sounds through the real mixer, recorded by OpenAL Soft's wave-file output:
// a block's knock as loud as its blow, the time-up of a turn's countdown and a round's points.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "TestCertificates.h"
#include "WaveRecording.h"
#include "framework/SoundManager.h"
#include "game/GameTimer.h"
#include "ui/PointsPresenter.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/shell/Application.h"
#include "scene/MainScene.h"
#include "scene/SoundBank.h"

namespace tower {
namespace {

struct Voice {
    std::string clip;
    double at = 0.0;  ///< device clock, seconds
    float gain = 0.0f;
    float pitch = 1.0f;
};

engine::AudioClip AtPitch(const engine::AudioClip& clip, float pitch) {
    return engine::AudioClip(clip.Name(), clip.Samples(), clip.Channels(), static_cast<int>(std::lround(clip.Frequency() * pitch)));
}

TEST(SceneAudio, AKnockIsAsLoudAsItsBlowAndATurnsTimeUpSoundsInTheMix) {
    // A folder of this run's own: OpenAL Soft's wave output truncates and rewrites its file in
    // place, so two runs at once (the suite is run by several people on one machine) sharing one
    // path would each read a recording spliced from both, or with holes of silence.
    const test_support::TempFolder temp;
    const auto folder = temp.Path() / "scene-audio";
    const auto output = audio_test::WaveOutput::Prepare(folder, "scene");
    output.Export();
    std::vector<Voice> voices;
    {
        engine::ApplicationOptions options;
        options.headless = true;
        options.audio = true;
        engine::Application application(options);
        ASSERT_TRUE(application.Open());
        ASSERT_TRUE(application.GetAudio().HasDevice());
        engine::World& world = application.GetWorld();
        MainSceneDef def;
        def.backend.address = "https://127.0.0.1:9/";  // nobody there: the scene must not need it
        def.dataFolder = folder / "data";
        MainScene::Build(world, def);
        // The menu's music and the hint's first words are over by the time the blocks fall.
        TelvarEngine::SoundManager::SetMusicVolume(world, 0.0f);
        application.GetAudio().onVoiceStarted = [&](const engine::AudioClip& clip, double clock,
                                                    const engine::AudioSystem::VoiceParams& mixed) {
            voices.push_back({clip.Name(), clock, mixed.gain, mixed.pitch});
        };
        // Two blocks held still over the desk, one 30 cm up, one 3 cm, equally far from the eyes;
        // let go one after the other. The countdown of a turn of half a second.
        struct Drop {
            float x, height;
            double at;  ///< seconds after the start
            engine::Rigidbody* body = nullptr;
        };
        Drop drops[] = {{-0.12f, 0.3f, 2.6}, {0.12f, 0.03f, 3.4}};
        for (Drop& d : drops) {
            const engine::Vector3 at = MainScene::TableTop + engine::Vector3{d.x, 0.0125f + d.height, -0.2f};
            d.body = world.Instantiate("Block", at, engine::Quaternion::identity())->GetComponent<engine::Rigidbody>();
            d.body->SetIsKinematic(true);
        }
        engine::GameObject* panel = world.Instantiate("TimePanel", {0.0f, 1.2f, -0.3f}, engine::Quaternion::identity());
        auto* timer = panel ? panel->GetComponentInChildren<GameTimer>() : nullptr;
        ASSERT_NE(timer, nullptr);
        timer->countDownTime = 0.5f;
        PointsPresenter* points = nullptr;
        bool pointsShown = false;
        const auto begin = std::chrono::steady_clock::now();
        auto previous = begin;
        for (double elapsed = 0.0; elapsed < 4.4;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = std::chrono::steady_clock::now();
            elapsed = std::chrono::duration<double>(now - begin).count();
            if (!pointsShown && elapsed > 2.1) {
                engine::GameObject* board = world.Instantiate("ScorePoints", {0.3f, 1.2f, -0.3f}, engine::Quaternion::identity());
                points = board ? board->GetComponentInChildren<PointsPresenter>() : nullptr;
                ASSERT_NE(points, nullptr);
                points->ShowNumber(100, 2.0f);
                pointsShown = true;
            }
            for (Drop& d : drops) {
                if (d.body && elapsed > d.at) {
                    d.body->SetIsKinematic(false);
                    d.body->WakeUp();
                    d.body = nullptr;
                }
            }
            world.Step(static_cast<float>(std::chrono::duration<double>(now - previous).count()));
            previous = now;
        }
    }  // closing the device finishes the file
    const auto recording = audio_test::WaveRecording::Load(output.wavFile);
    ASSERT_TRUE(recording.has_value()) << output.wavFile;

    std::vector<Voice> knocks;
    const Voice* timeUp = nullptr;
    const Voice* points = nullptr;
    for (const Voice& v : voices) {
        if (v.clip == "Knock") knocks.push_back(v);
        if (v.clip == "TimeUp" && !timeUp) timeUp = &v;
        if (v.clip == "Points" && !points) points = &v;
    }
    ASSERT_NE(points, nullptr) << "the round's points were shown";
    EXPECT_GT(recording->Match(*SoundBank::Points(), points->at - 0.01, points->at + 0.06), 0.8);
    ASSERT_NE(timeUp, nullptr) << "the countdown ran out";
    EXPECT_GT(recording->Match(*SoundBank::TimeUp(), timeUp->at - 0.01, timeUp->at + 0.06), 0.8);

    // The first knock of each drop: the high one first and louder, both in the recording.
    ASSERT_GE(knocks.size(), 2u);
    const Voice& high = knocks.front();
    const Voice* low = nullptr;
    for (const Voice& k : knocks) {
        if (k.at > high.at + 0.4) {
            low = &k;
            break;
        }
    }
    ASSERT_NE(low, nullptr) << "the low drop knocks too";
    EXPECT_GT(high.gain, 2.0f * low->gain) << "a harder blow, a louder knock";
    const auto knock = SoundBank::Knock();
    for (const Voice* k : {&high, low}) {
        SCOPED_TRACE(k->at);
        EXPECT_GT(recording->Match(AtPitch(*knock, k->pitch), k->at - 0.01, k->at + 0.06), 0.8);
    }
    const double loud = recording->Loudness(high.at, high.at + 0.08);
    const double soft = recording->Loudness(low->at, low->at + 0.08);
    EXPECT_NEAR(soft / loud, low->gain / high.gain, 0.25 * low->gain / high.gain) << "heard as loud as mixed";
}

}  // namespace
}  // namespace tower
