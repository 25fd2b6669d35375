/*
 * Exercises pooled sound effects and spoken prompts by requesting clips and inspecting the audio
 * sources that end up holding them. SoundWorld builds a manager whose pool is copied from a
 * template source; requests go through the pool in order and wrap round at its end. Tests
 * therefore know which index a request lands in by counting earlier accepted ones. Cooldowns and
 * the release of finished sources depend on stepped time, while playing, pausing and stopping show
 * at once.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "interaction/SoundMgr.h"
#include "interaction/VoiceMgr.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

using namespace tower;

namespace {

constexpr float Frame = 0.02f;

// Silent clips are enough here, as tests look only at name, length and identity.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 1.0f) {
    return engine::AudioClip::Silence(name, seconds);
}

struct SoundWorld {
    engine::World world;
    SoundMgr* sounds = nullptr;

    // The template and the pool size are set while the scope is still open. The pool is filled by
    // the time the constructor returns, without a step.
    explicit SoundWorld(int poolSize = 4) {
        world.AddSystem<engine::AudioSystem>();
        engine::World::ConstructionScope scope(world);
        engine::GameObject* object = world.CreateGameObject("SoundMgr");
        auto* reference = object->AddComponent<engine::AudioSource>();
        reference->spatialBlend = 1.0f;
        sounds = object->AddComponent<SoundMgr>();
        sounds->referenceSource = reference;
        sounds->sourceCount = poolSize;
    }

    // The id decides whether a request is dropped: repeating one within the cooldown has no
    // effect, so tests that need every request to play pass distinct ids.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, int id, float cooldown = 0.5f) {
        SoundMgr::PlayParameters parameters;
        parameters.SourceID = id;
        sounds->PlaySound(clip, {1, 2, 3}, 0.0f, parameters, cooldown);
    }
};

}  // namespace

TEST(SoundMgr, APoolOfFourServesTheFifthRequestFromItsFirstSource) {
    SoundWorld w;
    ASSERT_EQ(w.sounds->SourcePool().size(), 4u);
    for (const engine::AudioSource* source : w.sounds->SourcePool()) {
        EXPECT_FALSE(source->GetGameObject()->ActiveSelf()) << "inactive until used";
        EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f) << "copied from the template";
    }
    // Ids 100 to 104 differ, so no cooldown interferes. fx0 to fx3 take sources 0 to 3, then fx4
    // wraps round and replaces fx0 although that clip is still playing.
    for (int i = 0; i < 5; ++i) w.Play(Clip("fx" + std::to_string(i)), 100 + i);
    const auto& pool = w.sounds->SourcePool();
    EXPECT_EQ(pool[0]->clip->Name(), "fx4");
    EXPECT_EQ(pool[1]->clip->Name(), "fx1");
    EXPECT_EQ(pool[3]->clip->Name(), "fx3");
    EXPECT_TRUE(pool[0]->IsPlaying());
    EXPECT_EQ(pool[0]->GetTransform()->Position(), (engine::Vector3{1, 2, 3}));
}

TEST(SoundMgr, AnIdCoolingDownIsDropped) {
    struct Case {
        const char* name;
        float wait;
        bool playsAgain;
    };
    // The two waits lie on either side of the 0.5 s default cooldown.
    const Case cases[] = {{"0.3 s later", 0.3f, false}, {"0.6 s later", 0.6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundWorld w;
        // At 0.1 s the clip has ended before either wait is over, so only the cooldown of the id
        // can block the second request.
        const auto first = Clip("first", 0.1f);
        const auto second = Clip("second", 0.1f);
        w.Play(first, 7);
        w.world.StepFor(c.wait, Frame);
        w.Play(second, 7);
        // An accepted second request would use the next source, index 1. A dropped one leaves that
        // source without the clip.
        EXPECT_EQ(w.sounds->SourcePool()[1]->clip == second, c.playsAgain);
        EXPECT_EQ(w.sounds->SourcePool()[1]->IsPlaying(), c.playsAgain);
    }
    SoundWorld w;
    w.Play(nullptr, 8);
    EXPECT_FALSE(w.sounds->IsCoolingDown(8)) << "an empty clip records nothing";
}

TEST(SoundMgr, StopStopsEveryMatchPauseOnlyTheFirstAndFinishedSourcesGoInactive) {
    SoundWorld w;
    const auto clip = Clip("click", 0.1f);
    w.Play(clip, 1);
    // This is a different clip object with the same name. StopSound(clip) below stops it as well,
    // so sounds are matched by name and not by identity.
    w.Play(Clip("click", 0.1f), 2);
    w.Play(Clip("other", 0.1f), 3);
    const auto& pool = w.sounds->SourcePool();
    w.sounds->PauseSound(clip);
    EXPECT_FALSE(pool[0]->IsPlaying());
    EXPECT_TRUE(pool[1]->IsPlaying());
    w.sounds->StopSound(clip);
    EXPECT_FALSE(pool[1]->IsPlaying());
    EXPECT_TRUE(pool[2]->IsPlaying());

    w.world.StepFor(0.3f, Frame);
    // The fourth request goes to source 3. Its 0.05 s outlast the 0.02 s step that follows, so the
    // first pass still finds it playing.
    w.Play(Clip("late", 0.05f), 4);
    w.world.Step(Frame);  // still playing at the pass after its start: stays active
    EXPECT_TRUE(pool[3]->GetGameObject()->ActiveSelf());
    const auto cut = Clip("cut", 1.0f);
    // The fifth request wraps round to source 0. It is stopped before any step, so its first pass
    // already finds it silent and deactivates the object.
    w.Play(cut, 5);
    w.sounds->StopSound(cut);
    w.world.Step(Frame);
    EXPECT_FALSE(pool[0]->GetGameObject()->ActiveSelf()) << "found stopped at its first pass";
    w.world.StepFor(0.2f, Frame);
    EXPECT_TRUE(pool[3]->GetGameObject()->ActiveSelf()) << "checked only at the first pass after its start";
}

TEST(SoundMgr, TheClockIdIsTheTimeOfDayPlusAThousand) {
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 23;
    local.tm_hour = 12;
    local.tm_min = 34;
    local.tm_sec = 56;
    // A value of -1 leaves daylight saving to mktime, so the fields are taken as local wall time.
    local.tm_isdst = -1;
    const auto at = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(789);
    // The digits of the time are read as one number: 12:34:56.789 becomes 123456789, and adding
    // 1000 gives 123457789. One millisecond later the id is already different.
    EXPECT_EQ(SoundMgr::SourceIdAt(at), 123456789 + 1000);
    EXPECT_NE(SoundMgr::SourceIdAt(at), SoundMgr::SourceIdAt(at + std::chrono::milliseconds(1)));

    SoundWorld w;
    w.sounds->PlaySound(Clip("a"), {}, 0.0f);
    EXPECT_TRUE(w.sounds->SourcePool()[0]->IsPlaying());
}

TEST(VoiceMgr, APromptReusesItsSourceAndSilencesTheOthers) {
    engine::World world;
    world.AddSystem<engine::AudioSystem>();
    VoiceMgr* voices = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        engine::GameObject* object = world.CreateGameObject("VoiceMgr");
        object->AddComponent<engine::AudioSource>()->clip = Clip("hello");
        voices = object->AddComponent<VoiceMgr>();
        // The reference source sits on an object of its own, so the manager's starting list holds
        // just the source with the hello clip.
        voices->reference = world.CreateGameObject("reference")->AddComponent<engine::AudioSource>();
    }
    ASSERT_EQ(voices->voices.size(), 1u) << "the sources on the manager at creation";

    const auto tip = Clip("tip");
    voices->PlayVoice(tip, 0.0f);
    // Playing the same clip again finds the source made by the first call, so the list grows from
    // 1 to 2 and not to 3.
    voices->PlayVoice(tip, 0.0f);
    ASSERT_EQ(voices->voices.size(), 2u) << "one source per clip";
    engine::AudioSource* tipSource = voices->GetVoice("tip");
    ASSERT_NE(tipSource, nullptr);
    EXPECT_TRUE(tipSource->IsPlaying());

    engine::AudioSource* hello = voices->PlayVoice("hello", 0.0f);
    ASSERT_NE(hello, nullptr);
    EXPECT_TRUE(hello->IsPlaying());
    EXPECT_FALSE(tipSource->IsPlaying()) << "the prompt that was speaking stops";
    EXPECT_EQ(voices->PlayVoice("", 0.0f), nullptr);
    EXPECT_TRUE(hello->IsPlaying()) << "an empty name changes nothing";

    // Two sources holding clips of the same name: both start, the later one is returned.
    engine::AudioSource* twin = world.CreateGameObject("twin")->AddComponent<engine::AudioSource>();
    twin->clip = Clip("hello");
    voices->voices.push_back(twin);
    // The twin comes after hello in the list, so it is the last match and the one returned. Hello
    // is not silenced, since its clip name matches too.
    EXPECT_EQ(voices->PlayVoice("hello", 0.5f), twin);
    EXPECT_TRUE(hello->IsPlaying());
    EXPECT_TRUE(twin->IsPlaying()) << "waiting for its delayed start counts as playing";
}
