// The settings page in the simulated headset, with the keys and buttons a player holds: the
// fingertip opens the page, the right hand grips a volume knob and slides it along its track.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/SoundManager.h"
#include "interaction/AxisDragInteractable.h"
#include "interaction/InteractableButton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/settings/Settings.h"
#include "scene/HandPlayer.h"
#include "scene/HandSteering.h"
#include "scene/MainScene.h"
#include "ui/MenuBar.h"
#include "ui/VolumeSlider.h"

namespace tower {
namespace {

constexpr float Frame = 1.0f / 60.0f;

TEST(HeadsetSettings, TheRightHandGripsTheMusicKnobAndSlidesItAlongTheTrack) {
    engine::World world;
    engine::Input* input = world.AddSystem<engine::Input>();
    MainSceneDef def;
    def.backend.address = "https://127.0.0.1:9/";
    def.dataFolder = std::filesystem::temp_directory_path() / "blocktower-headset-settings-test";
    def.vrSim = true;
    // Clears what an earlier run saved, so the starting volume does not depend on it. This has to
    // happen before Settings is given its file in the folder.
    std::filesystem::remove_all(def.dataFolder);
    std::filesystem::create_directories(def.dataFolder);
    def.localSettings = std::make_shared<engine::Settings>(def.dataFolder / "settings.json");
    MainScene::Build(world, def);
    // HandPlayer works through the HandSteering it is given: it does the poke, and afterwards the
    // test sets the steering's target and grip itself.
    engine::GameObject* bot = world.CreateGameObject("Hands");
    auto* steering = bot->AddComponent<HandSteering>();
    steering->input = input;
    auto* hand = bot->AddComponent<HandPlayer>();
    hand->hands = steering;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) world.Step(Frame);
    };
    frames(60);

    InteractableButton* settings = nullptr;
    for (InteractableButton* control : world.FindObjectsOfType<InteractableButton>()) {
        if (control->GetGameObject()->Name() == "Settings") settings = control;
    }
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(hand->Poke(*settings));
    // Up to 900 frames, 15 seconds of game time, for the poke to finish.
    for (int i = 0; i < 900 && hand->Busy(); ++i) frames(1);
    ASSERT_EQ(MenuBar::Instance(world)->ShownPanel(), "SettingsPanel");
    frames(10);

    VolumeSlider* slider = world.Find("MusicVolume")->GetComponent<VolumeSlider>();
    ASSERT_NE(slider, nullptr);
    const float before = slider->Value();
    // Moves the steered point and waits for it to arrive, then ten frames more so that the page
    // can follow the hand.
    const auto goTo = [&](engine::Vector3 at) {
        steering->target = at;
        for (int i = 0; i < 900 && !steering->AtTarget(); ++i) frames(1);
        EXPECT_TRUE(steering->AtTarget());
        frames(10);
    };
    steering->steered = nullptr;  // the grip point
    goTo(slider->knob->GetTransform()->Position());
    steering->grip = true;
    frames(10);
    // Without the knob in hand the slide below would move nothing, so the test stops here.
    ASSERT_TRUE(slider->knob->isSelected) << "the grip takes the knob";
    // The track runs along the slider's local X; turning that into a world direction keeps the
    // slide on the track however the page faces.
    const engine::Vector3 along = slider->GetTransform()->TransformDirection({1.0f, 0.0f, 0.0f});
    // Three tenths of the track's length should add 0.3 to the value: from 0.5 it would reach 0.8,
    // and 0.74 to 0.86 passes. The start must leave that much track free.
    goTo(slider->knob->GetTransform()->Position() + along * (slider->length * 0.3f));
    // Lets go before reading, so the checks see the value that stays after release.
    steering->grip = false;
    frames(10);
    EXPECT_FALSE(slider->knob->isSelected);
    EXPECT_NEAR(slider->Value(), before + 0.3f, 0.06f);
    EXPECT_NEAR(TelvarEngine::SoundManager::MusicVolume(world), slider->Value(), 1e-4f) << "kept";
    EXPECT_NEAR(TelvarEngine::SoundManager::Instance(world)->MusicSource()->volume, slider->Value(), 1e-4f) << "applied";
}

}  // namespace
}  // namespace tower
