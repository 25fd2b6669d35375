#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "FrameworkTestWorld.h"
#include "framework/ApplicationEvents.h"
#include "framework/PlaySoundOnClick.h"
#include "framework/SoundManager.h"
#include "framework/SoundManagerUI.h"
#include "framework/Telvar.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"

using TelvarEngine::ApplicationEvents;
using TelvarEngine::SoundManager;
using TelvarEngine::Telvar;
using telvar_test::FrameworkWorld;

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

// Silence is enough here, because the tests look at which clip plays and for how long, never at
// its samples.
Clip Tone(const std::string& name, float seconds) { return engine::AudioClip::Silence(name, seconds); }

// Loads a clip from the content directory set at build time. If that fails, the expectation marks
// the test as failed and a silent one-second clip stands in, so the caller never dereferences an
// error result.
Clip ContentClip(const std::string& relative) {
    auto clip = engine::AudioClip::Load(std::filesystem::path(BLOCKTOWER_CONTENT_DIR) / relative);
    EXPECT_TRUE(clip.ok()) << clip.error();
    return clip.ok() ? *clip : Tone(relative, 1.0f);
}

/// A manager placed in the scene with its content set before it wakes.
SoundManager* PlaceManager(engine::World& world, std::vector<Clip> musics, bool loop = true, bool playOnAwake = false) {
    // Holds back waking until the function returns, when the scope ends. The fields are filled by
    // then, which matters because the manager may start playing as it wakes.
    const engine::World::ConstructionScope scope(world);
    auto* manager = world.CreateGameObject("Sound")->AddComponent<SoundManager>();
    manager->musics = std::move(musics);
    manager->isLoop = loop;
    manager->isPlayingOnAwake = playOnAwake;
    return manager;
}

}  // namespace

TEST(SoundManager, SwitchesAndVolumesHoldForTheRunAndResetAtQuitUnlessKeptWhileTheTrackIndexSurvives) {
    struct Case {
        const char* name;
        bool keep;
        bool on;  // switches at the next run
        float musicVolume, effectVolume;
    };
    const Case cases[] = {
        {"reset at quit", false, true, 0.5f, 0.5f},
        {"kept by the scene", true, false, 0.2f, 0.3f},
    };
    const std::vector<Clip> tracks{Tone("a", 2), Tone("b", 2)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkWorld first(std::string("sound-run-") + (c.keep ? "kept" : "reset"));
        {
            engine::World& world = first.world;
            SoundManager* manager = PlaceManager(world, tracks);
            manager->keepSettingsOnQuit = c.keep;
            SoundManager::PlayMusic(world, 1);
            SoundManager::SetMusicVolume(world, 0.2f);
            SoundManager::SetEffectVolume(world, 0.3f);
            manager->DOOffMusic();
            manager->DOOffEffects();
            world.Step(0.1f);

            EXPECT_FALSE(SoundManager::HasMusic(world));
            EXPECT_FALSE(SoundManager::HasEffect(world));
            EXPECT_FALSE(SoundManager::IsPlayingMusic(world));
            EXPECT_FLOAT_EQ(SoundManager::MusicVolume(world), 0.2f);
            EXPECT_FLOAT_EQ(manager->MusicSource()->volume, 0.2f);
            EXPECT_FLOAT_EQ(manager->EffectSource()->volume, 0.3f);
            SoundManager::PlayMusic(world);
            EXPECT_FALSE(SoundManager::IsPlayingMusic(world));

            // Still so for anyone reading the settings during the run.
            const engine::Settings reread(first.settingsFile);
            EXPECT_EQ(reread.GetInt(SoundManager::MusicOnPref, 1), 0);
            EXPECT_FLOAT_EQ(reread.GetFloat(SoundManager::MusicVolumePref, 0.5f), 0.2f);

            bool quitHandled = false;
            ApplicationEvents::Of(world).SetQuitHandler([&] { quitHandled = true; });
            ApplicationEvents::Of(world).Quit();
            EXPECT_TRUE(quitHandled);
        }

        // The next run.
        engine::World world;
        world.AddSystem<engine::AudioSystem>();
        TelvarEngine::TelvarContext::Of(world).UseSettings(std::make_shared<engine::Settings>(first.settingsFile));
        SoundManager* manager = PlaceManager(world, tracks);
        EXPECT_EQ(SoundManager::HasMusic(world), c.on);
        EXPECT_EQ(SoundManager::HasEffect(world), c.on);
        EXPECT_FLOAT_EQ(SoundManager::MusicVolume(world), c.musicVolume);
        EXPECT_FLOAT_EQ(SoundManager::EffectVolume(world), c.effectVolume);
        manager->DOOnMusic();
        EXPECT_EQ(SoundManager::CurrentMusic(world), tracks[1]);
    }
}

TEST(SoundManager, LoopModePlaysTheStoredTrackOrTrackZeroWhenTheIndexIsOutsideTheList) {
    struct Case {
        const char* name;
        int stored;  // -2: nothing stored
        int played;
    };
    // With three tracks the valid indices are 0 to 2, so 7 and -1 both fall back to track 0. The
    // reported index is the corrected one, not the stored one.
    const Case cases[] = {
        {"nothing stored", -2, 0},
        {"index inside the list", 2, 2},
        {"index 7 of 3 tracks", 7, 0},
        {"negative index", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkWorld f("sound-index");
        if (c.stored != -2) {
            // Must come before the manager is placed, since it starts playing on waking and
            // chooses its track then.
            ASSERT_TRUE(f.settings->SetInt(SoundManager::CurrentMusicPref, c.stored));
        }
        const std::vector<Clip> tracks{Tone("a", 1), Tone("b", 1), Tone("c", 1)};
        PlaceManager(f.world, tracks, true, true);  // starts playing when it wakes
        EXPECT_TRUE(SoundManager::IsPlayingMusic(f.world));
        EXPECT_EQ(SoundManager::CurrentMusic(f.world), tracks[static_cast<size_t>(c.played)]);
        EXPECT_EQ(SoundManager::CurrentMusicIndex(f.world), c.played);
        // The looping source keeps the one track well past its length.
        f.world.StepFor(2.5f, 0.1f);
        EXPECT_EQ(SoundManager::CurrentMusic(f.world), tracks[static_cast<size_t>(c.played)]);
    }
}

TEST(SoundManager, AnEmptyListHasNoMusicAndPlaysNothing) {
    FrameworkWorld f("sound-empty");
    // Playing on awake is asked for too, so waking with an empty list is covered along with the
    // explicit calls below.
    SoundManager* manager = PlaceManager(f.world, {}, true, true);
    EXPECT_EQ(SoundManager::MusicCount(f.world), 0);
    // The answer depends on the list as well as the switch: nothing has turned music off, yet
    // without tracks there is none. Adding one clip below makes it true.
    EXPECT_FALSE(SoundManager::HasMusic(f.world));
    SoundManager::PlayMusic(f.world);
    manager->DOOnMusic();
    EXPECT_FALSE(SoundManager::IsPlayingMusic(f.world));
    EXPECT_EQ(SoundManager::CurrentMusic(f.world), nullptr);

    SoundManager::AddMusic(f.world, Tone("late", 1));
    EXPECT_TRUE(SoundManager::HasMusic(f.world));
    SoundManager::PlayMusic(f.world);
    EXPECT_TRUE(SoundManager::IsPlayingMusic(f.world));
}

TEST(SoundManager, SequenceModeAlternatesTracksEachAfterThePreviousClipsLength) {
    FrameworkWorld f("sound-sequence");
    const std::vector<Clip> tracks{ContentClip("music/menu_theme_a.wav"), ContentClip("music/menu_theme_b.wav")};
    // The lengths must differ, or a sequence that waited for the wrong clip's length would still
    // start each track on time.
    ASSERT_GT(tracks[0]->Length(), 1.0f);
    ASSERT_NE(tracks[0]->Length(), tracks[1]->Length());
    PlaceManager(f.world, tracks, false);
    SoundManager::PlayMusic(f.world);

    std::vector<std::pair<int, double>> starts;  // track, game time it started
    Clip last;
    // Notes a start when the current clip changes. It looks once per step, so a start can be seen
    // up to 0.05 seconds late, and a track that followed itself would not be noted at all.
    const auto record = [&] {
        const Clip now = SoundManager::CurrentMusic(f.world);
        if (now && now != last) {
            starts.emplace_back(now == tracks[0] ? 0 : 1, f.world.GetTime().time);
            last = now;
        }
    };
    record();
    // Runs for two rounds less half a second, so the fifth start stays out of reach. With lengths
    // of 2 and 3 seconds, for example, the starts fall near 0, 2, 5 and 7, the loop ends at about
    // 9.5, and the next start would come at 10.
    while (f.world.GetTime().time < 2.0 * (tracks[0]->Length() + tracks[1]->Length()) - 0.5) {
        f.world.Step(0.05f);
        record();
    }
    ASSERT_EQ(starts.size(), 4u);
    double expectedStart = 0.0;
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(starts[i].first, static_cast<int>(i % 2));
        // One step of 0.05 plus a little for rounding.
        EXPECT_NEAR(starts[i].second, expectedStart, 0.051);
        // Counts from the observed start, not the ideal one, so the small delay of each step does
        // not add up over the sequence.
        expectedStart = starts[i].second + tracks[i % 2]->Length();
    }

    // Switching music off ends the sequence and stores where it stood.
    SoundManager::Instance(f.world)->DOOffMusic();
    // The fourth start was track 1, so waiting longer than its length gives a sequence that was
    // still alive the time to move on.
    f.world.StepFor(tracks[1]->Length() + 0.5f, 0.05f);
    EXPECT_EQ(f.settings->GetInt(SoundManager::CurrentMusicPref, -1), SoundManager::CurrentMusicIndex(f.world));
    EXPECT_FALSE(SoundManager::IsPlayingMusic(f.world));
}

TEST(SoundManager, AFrameworkSceneLoadTakesTheSourcesAndNewOnesAreMadeOnDemand) {
    FrameworkWorld f("sound-scene");
    f.world.Scenes().Register("Next", [](engine::World& w) { w.CreateGameObject("NextRoot"); });
    // Sequence mode with playing on awake, so a sequence is already running and both sources exist
    // when the scene is loaded.
    SoundManager* manager = PlaceManager(f.world, {Tone("a", 1), Tone("b", 1)}, false, true);
    ASSERT_NE(f.world.Find(SoundManager::MusicSourceName), nullptr);
    ASSERT_NE(f.world.Find(SoundManager::EffectSourceName), nullptr);

    Telvar::LoadLevelAfterDelay(f.world, "Next", 0.0f);
    // Well past the one-second clips: a sequence that outlived the load would have reached its
    // next track and made a source for it.
    f.world.StepFor(3.0f, 0.1f);
    EXPECT_EQ(f.world.ActiveSceneName(), "Next");
    // The manager itself survived, so its pointer is still usable; it reports null for the sources
    // that went with the old scene.
    EXPECT_EQ(manager->MusicSource(), nullptr);
    EXPECT_EQ(manager->EffectSource(), nullptr);
    // The sequence ran on the framework runner, so the load stopped it too: nothing made a new source.
    EXPECT_EQ(f.world.Find(SoundManager::MusicSourceName), nullptr);

    SoundManager::PlayMusic(f.world);
    EXPECT_TRUE(SoundManager::IsPlayingMusic(f.world));
    EXPECT_NE(f.world.Find(SoundManager::MusicSourceName), nullptr);
}

TEST(SoundManager, EffectsFollowTheirSwitchAndVolume) {
    FrameworkWorld f("sound-effects");
    SoundManager* manager = PlaceManager(f.world, {});
    const Clip click = ContentClip("framework/ui_click.wav");
    SoundManager::SetEffectVolume(f.world, 0.25f);

    // With effects off, both forms must do nothing. The one with a position would otherwise create
    // an object named "One shot audio", so its absence is the evidence.
    manager->DOOffEffects();
    SoundManager::PlayEffect(f.world, click);
    SoundManager::PlayEffect(f.world, click, {1, 2, 3});
    EXPECT_FALSE(SoundManager::IsPlayingEffect(f.world));
    EXPECT_EQ(f.world.Find("One shot audio"), nullptr);

    manager->DOOnEffects();
    SoundManager::PlayEffect(f.world, click);
    EXPECT_TRUE(SoundManager::IsPlayingEffect(f.world));
    EXPECT_FLOAT_EQ(manager->EffectSource()->volume, 0.25f);
    SoundManager::PlayEffect(f.world, click, {1, 2, 3});
    engine::GameObject* emitter = f.world.Find("One shot audio");
    ASSERT_NE(emitter, nullptr);
    // A sound with a position plays on an object of its own at volume 1.0, while the manager's
    // effect source above carries the 0.25.
    EXPECT_FLOAT_EQ(emitter->GetComponent<engine::AudioSource>()->volume, 1.0f);
    EXPECT_EQ(emitter->GetTransform()->Position(), (engine::Vector3{1, 2, 3}));

    // Once the clip has ended, the temporary emitter removes itself; the extra 0.2 seconds leaves
    // frames for that.
    f.world.StepFor(click->Length() + 0.2f, 0.05f);
    EXPECT_FALSE(SoundManager::IsPlayingEffect(f.world));
    EXPECT_EQ(f.world.Find("One shot audio"), nullptr);
}

TEST(SoundManager, ApplicationPauseHoldsTheMusicAndResumeContinuesIt) {
    FrameworkWorld f("sound-pause");
    PlaceManager(f.world, {Tone("a", 1)}, true, true);
    ApplicationEvents& app = ApplicationEvents::Of(f.world);
    // Pause and resume act on the music at once, as no frame is stepped before either check.
    app.SetPaused(true);
    EXPECT_FALSE(SoundManager::IsPlayingMusic(f.world));
    app.SetPaused(false);
    EXPECT_TRUE(SoundManager::IsPlayingMusic(f.world));
}

TEST(SoundManager, ShuffleKeepsTheTracksAndReachesEveryOrder) {
    FrameworkWorld f("sound-shuffle");
    const std::vector<Clip> tracks{Tone("a", 1), Tone("b", 1), Tone("c", 1)};
    SoundManager* manager = PlaceManager(f.world, tracks);
    // A fixed seed makes the 600 shuffles the same on every run with the same library, so the
    // count check below does not fail now and then by chance.
    TelvarEngine::TelvarContext::Of(f.world).Random().seed(7);
    std::map<std::vector<Clip>, int> orders;
    for (int i = 0; i < 600; ++i) {
        SoundManager::ShuffleMusics(f.world);
        // Sorting both lists, by clip pointer, removes the order from the comparison: what is left
        // to differ is a lost, doubled or foreign track.
        auto sorted = manager->musics;
        std::sort(sorted.begin(), sorted.end());
        auto expected = tracks;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sorted, expected);
        ++orders[manager->musics];
    }
    // Three tracks have 3 x 2 x 1 = 6 orders, and all of them must turn up. The lower bound of 60
    // leaves room for random spread but fails a shuffle that clearly neglects an order.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_GT(count, 60);  // about 100 each
}

TEST(SoundManager, TogglesSlidersAndClickSoundsDriveTheManager) {
    FrameworkWorld f("sound-ui");
    engine::World& world = f.world;
    PlaceManager(world, {Tone("a", 1)});
    SoundManager::SetMusicVolume(world, 0.3f);
    auto* musicToggle = world.CreateGameObject("musicToggle")->AddComponent<engine::Toggle>();
    auto* effectToggle = world.CreateGameObject("effectToggle")->AddComponent<engine::Toggle>();
    auto* musicSlider = world.CreateGameObject("musicSlider")->AddComponent<engine::Slider>();
    auto* effectSlider = world.CreateGameObject("effectSlider")->AddComponent<engine::Slider>();
    // Written straight to the settings before the listeners are attached, so the controls have to
    // take their state from what is stored: music on by default, effects off, music volume 0.3 and
    // effect volume still 0.5.
    f.settings->SetInt(SoundManager::EffectOnPref, 0);
    SoundManager::AddListeners(world, *musicToggle, *musicSlider, *effectToggle, *effectSlider);
    EXPECT_TRUE(musicToggle->IsOn());
    EXPECT_FALSE(effectToggle->IsOn());
    EXPECT_FLOAT_EQ(musicSlider->Value(), 0.3f);
    EXPECT_FLOAT_EQ(effectSlider->Value(), 0.5f);

    // From here on the direction is reversed: changing a control must write the setting and act on
    // the manager.
    musicToggle->SetIsOn(false);
    EXPECT_EQ(f.settings->GetInt(SoundManager::MusicOnPref, 1), 0);
    musicToggle->SetIsOn(true);
    // Turning the toggle back on starts the music by itself; nothing in this test has asked for
    // playback.
    EXPECT_TRUE(SoundManager::IsPlayingMusic(world));
    effectToggle->SetIsOn(true);
    EXPECT_TRUE(SoundManager::HasEffect(world));
    musicSlider->SetValue(0.8f);
    effectSlider->SetValue(0.1f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(world), 0.8f);
    // The volume has to reach the live source as well as the stored value.
    EXPECT_FLOAT_EQ(SoundManager::Instance(world)->MusicSource()->volume, 0.8f);
    EXPECT_FLOAT_EQ(SoundManager::EffectVolume(world), 0.1f);

    // A volume panel and a button with a click sound.
    auto* panel = world.CreateGameObject("panel")->AddComponent<TelvarEngine::SoundManagerUI>();
    auto* panelSlider = world.CreateGameObject("panelSlider")->AddComponent<engine::Slider>();
    panel->musicSlider = panelSlider;
    engine::GameObject* buttonObject = world.CreateGameObject("button");
    auto* button = buttonObject->AddComponent<engine::Button>();
    buttonObject->AddComponent<TelvarEngine::PlaySoundOnClick>()->clip = ContentClip("framework/ui_click.wav");
    // The panel and the click component get their slider and clip after being added, so this frame
    // lets them start with those in place. The panel's slider then shows the 0.8 set earlier
    // through the other one.
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(panelSlider->Value(), 0.8f);
    panelSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(world), 0.6f);
    // Confirms silence before the click, so the effect heard afterwards can be put down to the
    // button.
    EXPECT_FALSE(SoundManager::IsPlayingEffect(world));
    button->onClick.Invoke();
    EXPECT_TRUE(SoundManager::IsPlayingEffect(world));
}
