// The main scene as built in code: the room, the seats, the templates of the shipped levels,
// the settings read from the config, and the desktop pointer steering the wand.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <functional>

#include "framework/ApplicationEvents.h"
#include "framework/BackButtonManager.h"
#include "framework/SoundManager.h"
#include "framework/Toast.h"
#include "services/GameRoundMgr.h"
#include "game/BlockKnock.h"
#include "game/GameTimer.h"
#include "interaction/DesktopInputHandler.h"
#include "interaction/InputHandler.h"
#include "interaction/SoundMgr.h"
#include "interaction/VoiceMgr.h"
#include "scene/SceneSounds.h"
#include "ui/MenuButton.h"
#include "ui/PointsPresenter.h"
#include "ui/SelectionButton.h"
#include "ui/StartButton.h"
#include "ui/WinnerPresenter.h"
#include "layout/LevelInfo.h"
#include "game/SpawnPoint.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/xr/ScriptedHeadset.h"
#include "scene/DesktopPointer.h"
#include "game/GameController.h"
#include "platform/engine/physics/BoxCollider.h"
#include "ui/MenuBar.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Renderer.h"
#include <cmath>
#include "platform/engine/math/Mathf.h"
#include "platform/engine/ui/UIImage.h"
#include "scene/DesktopFraming.h"
#include "ui/MenuButton.h"
#include "scene/MainScene.h"
#include "scene/SceneSettings.h"
#include "scene/MenuMusic.h"
#include "scene/Notices.h"
#include "services/DataSourceFactory.h"
#include <chrono>
#include <thread>
#include "framework/ResourceManagement/PoolManager.h"
#include "game/Wand.h"
#include "platform/engine/render/ParticleEffect.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/settings/Settings.h"
#include "platform/engine/ui/UIText.h"
#include "ui/SoundSettings.h"
#include "ui/VolumeSlider.h"
#include "interaction/AxisDragInteractable.h"
#include <unistd.h>

namespace tower {
namespace {

// Builds the main scene in code and drives it in fixed steps of 1/60 s, setting mouse and key
// events on the input system and then stepping so that the scene acts on them. Results are read
// back from components, from points projected through the desktop camera and from captured
// pictures. The fixture gives its tests a fresh world each, while the simulated headset, the
// framing and the settings tests set up their own. The backend address has nobody behind it, so
// the sign-in fails, and two tests wait for that notice before they go on. The settings test
// builds the game several times on one folder to see what survives a restart.
constexpr float Frame = 1.0f / 60.0f;

// Every case starts from a new config, so no flag leaks into the next. An unusable value falls
// back for its own setting: a countdown of 0 gives 10 s, a bonus of -1 gives 300.
TEST(SceneSettings, ReadFromTheConfigWithDefaultsForMissingOrUnusableValues) {
    struct Case {
        const char* name;
        // Values are text, so that words such as "soon" can be tried where a number belongs.
        std::vector<std::pair<const char*, const char*>> flags;
        SceneSettings expected;
    };
    const Case cases[] = {
        {"nothing set", {}, {10.0f, 5.0f, 5, 300}},
        {"all set", {{"countdown", "7.5"}, {"win-screen-timeout", "2"}, {"rounds", "3"}, {"winner-bonus", "50"}}, {7.5f, 2.0f, 3, 50}},
        {"out of range", {{"countdown", "0"}, {"rounds", "-2"}, {"winner-bonus", "-1"}}, {10.0f, 5.0f, 5, 300}},
        {"not numbers", {{"countdown", "soon"}, {"rounds", "many"}}, {10.0f, 5.0f, 5, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Config config;
        // Defaults go in before the case's flags, and a flag set afterwards wins: 7.5 replaces the
        // countdown's 10.
        SceneSettings::AddDefaults(config);
        for (const auto& [key, value] : c.flags) config.SetFlag(key, value);
        const SceneSettings s = SceneSettings::FromConfig(config);
        EXPECT_FLOAT_EQ(s.countDownTime, c.expected.countDownTime);
        EXPECT_FLOAT_EQ(s.winScreenTimeout, c.expected.winScreenTimeout);
        EXPECT_EQ(s.roundCount, c.expected.roundCount);
        EXPECT_EQ(s.winnerBonus, c.expected.winnerBonus);
    }
}

// The test framework makes a new fixture object for each test, so worlds, pages and toasts do not
// carry over from one test to the next.
class SceneTest : public ::testing::Test {
protected:
    // The input system is added before the scene is built on the world. The single step at the end
    // lets the new objects run once before a test looks at them.
    void SetUp() override {
        input = world.AddSystem<engine::Input>();
        MainSceneDef def;
        def.backend.address = "https://127.0.0.1:9/";  // nobody there: the scene must not need it
        def.dataFolder = std::filesystem::temp_directory_path() / "blocktower-scene-test";
        def.settings.winnerBonus = 123;
        scene = MainScene::Build(world, def);
        world.Step(Frame);
    }

    // Declared first and so destroyed last: the pointers below refer to things living in this
    // world.
    engine::World world;
    engine::Input* input = nullptr;
    MainScene scene;
};

TEST_F(SceneTest, RoomHasTableFloorLightAndTwoSeatsAcrossTheTable) {
    const engine::GameObject* desk = world.Find("Desk");
    const engine::GameObject* floor = world.Find("Floor");
    ASSERT_TRUE(desk && floor);
    EXPECT_EQ(desk->Layer(), engine::NameToLayer("Desk"));
    EXPECT_EQ(floor->Layer(), engine::NameToLayer("Ground"));
    EXPECT_NE(desk->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_NE(floor->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_FALSE(world.FindObjectsOfType<engine::Light>().empty());

    std::set<int> ids;
    std::vector<engine::Vector3> seats;
    for (const SpawnPoint* seat : world.FindObjectsOfType<SpawnPoint>()) {
        ids.insert(seat->spawnpointId);
        seats.push_back(seat->GetTransform()->Position());
    }
    // The set drops duplicates, so this check and the count of two together prove that the seats
    // have different ids.
    EXPECT_EQ(ids, (std::set<int>{0, 1}));
    ASSERT_EQ(seats.size(), 2u);
    // The table's centre lies between the seats.
    EXPECT_LT(std::min(seats[0].z, seats[1].z), MainScene::TableTop.z);
    EXPECT_GT(std::max(seats[0].z, seats[1].z), MainScene::TableTop.z);
    ASSERT_NE(scene.desktopCamera, nullptr);
    // The desktop camera must also be the one the world hands out as its main camera.
    EXPECT_EQ(engine::Camera::Main(world), scene.desktopCamera);
}

// The piece types are gathered from the level files themselves, so a level that names a new type
// fails here until the scene has a template for it.
TEST_F(SceneTest, EveryPieceOfTheShippedLevelsHasATemplate) {
    std::set<std::string> types;
    for (const auto& entry : std::filesystem::directory_iterator(BLOCKTOWER_CONTENT_DIR "/levels")) {
        // Other files in the folder are passed over, since parsing them as levels would fail the
        // test.
        if (entry.path().extension() != ".json") continue;
        const auto text = engine::ReadFileText(entry.path());
        // A fatal check, because the text is dereferenced for parsing just below; the same goes
        // for the parsed layout.
        ASSERT_TRUE(text) << entry.path();
        const auto layout = LevelInfo::Parse(*text);
        ASSERT_TRUE(layout) << entry.path() << ": " << layout.error();
        for (const Item& item : layout->items) types.insert(item.type);
    }
    EXPECT_GE(types.size(), 4u) << "the levels use several block types";
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        // Asked before instantiating, so that a missing template is reported as such under the
        // type's name.
        ASSERT_TRUE(world.Templates().Contains(type));
        engine::GameObject* piece = world.Instantiate(type, {0.0f, 1.5f, 0.5f}, engine::Quaternion::identity());
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->Tag() == "BlockItem" || piece->Tag() == "Target") << piece->Tag();
    }
}

// The second hit comes one frame after the first, while the first burst is still playing. If the
// pool handed out the same object again, one burst would be found instead of two.
TEST_F(SceneTest, HitsCloseTogetherEachBurstFromThePoolAndTheBurstsGoBack) {
    engine::GameObject* object = world.Instantiate("Wand", {0.0f, 1.5f, 0.5f}, engine::Quaternion::identity());
    ASSERT_NE(object, nullptr);
    auto* wand = object->GetComponent<Wand>();
    const engine::Vector3 first{0.0f, 0.9f, 0.5f}, second{0.05f, 0.95f, 0.5f};
    wand->PlayHitFeedback(first);
    world.Step(Frame);
    wand->PlayHitFeedback(second);
    world.Step(Frame);
    using TelvarEngine::ResourceManagement::PoolManager;
    const auto* pool = PoolManager::Instance(world)->GetPool(Wand::HitEffectTemplate);
    ASSERT_NE(pool, nullptr);
    std::vector<engine::Vector3> bursting;
    // The pool's list also holds objects that are resting or gone, so an entry counts when it
    // exists, is active and is still playing.
    for (const auto& burst : pool->AllObjects()) {
        const auto* sparks = burst ? burst->GetComponent<engine::ParticleEffect>() : nullptr;
        if (sparks && burst->ActiveSelf() && sparks->IsPlaying()) bursting.push_back(burst->GetTransform()->Position());
    }
    ASSERT_EQ(bursting.size(), 2u) << "the second hit does not cut the first one's sparks";
    // The order of the two bursts is not fixed, so the distances are multiplied: the product is
    // near zero when either burst sits at the point. The points are about 0.07 m apart, so two
    // bursts both at the second point would give 0.005 here and fail.
    EXPECT_LT((bursting[0] - first).magnitude() * (bursting[1] - first).magnitude(), 1e-6f);
    EXPECT_LT((bursting[0] - second).magnitude() * (bursting[1] - second).magnitude(), 1e-6f);
    // The division is rounded down, and five spare frames cover that and the step in which the
    // effects are handed back.
    for (int frame = 0; frame < static_cast<int>(Wand::HitEffectSeconds / Frame) + 5; ++frame) world.Step(Frame);
    // Available equals total when no object of the pool is still out.
    EXPECT_EQ(pool->AvailableCount(), static_cast<int>(pool->AllObjects().size())) << "both given back";
}

TEST_F(SceneTest, TheBearAndTheWandHaveTheirSounds) {
    struct Case {
        const char* piece;
        float minSeconds;
    };
    for (const Case c : {Case{"BearToy", 0.2f}, Case{"Wand", 0.1f}}) {
        SCOPED_TRACE(c.piece);
        engine::GameObject* piece = world.Instantiate(c.piece, {0.0f, 1.5f, 0.5f}, engine::Quaternion::identity());
        ASSERT_NE(piece, nullptr);
        const auto* source = piece->GetComponent<engine::AudioSource>();
        // Source and clip are checked together and fatally, because the clip is read right after.
        ASSERT_TRUE(source && source->clip);
        EXPECT_GE(source->clip->Length(), c.minSeconds);
        int loudest = 0;
        // The sample is widened to int before its absolute value is taken: 32768, the size of the
        // lowest 16-bit sample, does not fit in 16 bits.
        for (const std::int16_t sample : source->clip->Samples()) loudest = std::max(loudest, std::abs(int{sample}));
        // Full scale is 32767, so the loudest sample must reach about 30 percent of it.
        EXPECT_GT(loudest, 10000) << "audible, not silence";
    }
}

TEST_F(SceneTest, EveryControlPanelAndBlockHasItsSoundAndThePoolAndVoicesStand) {
    // A missing clip counts as inaudible, so a control without a sound shows up as an ordinary
    // failure. A clip must last at least 50 ms and peak above 3000, about a tenth of full scale.
    const auto audible = [](const std::shared_ptr<engine::AudioClip>& clip) {
        if (!clip || clip->Length() < 0.05f) return false;
        int loudest = 0;
        for (const std::int16_t sample : clip->Samples()) loudest = std::max(loudest, std::abs(int{sample}));
        return loudest > 3000;
    };
    const engine::GameObject* bar = world.Find("MenuBar");
    ASSERT_NE(bar, nullptr);
    const auto buttons = bar->GetComponentsInChildren<MenuButton>(true);
    ASSERT_GE(buttons.size(), 10u);
    // The button's name goes with the failure, since the loop itself does not tell which one is
    // silent.
    for (const MenuButton* button : buttons) EXPECT_TRUE(audible(button->enterSound)) << button->GetGameObject()->Name();
    for (const SelectionButton* slot : bar->GetComponentsInChildren<SelectionButton>(true)) EXPECT_TRUE(audible(slot->enterSound));
    const auto starts = bar->GetComponentsInChildren<StartButton>(true);
    // Fatal, so that the first element read below is known to exist.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(audible(starts[0]->startSound));

    struct Case {
        const char* name;
        // The templates keep their clips in different components, so each case carries its own way
        // to reach the clip on a freshly made object.
        std::function<std::shared_ptr<engine::AudioClip>(engine::GameObject&)> clip;
    };
    const Case cases[] = {
        {"ScorePoints", [](engine::GameObject& o) { return o.GetComponentInChildren<PointsPresenter>(true)->pointsSound; }},
        {"WinnerPanel", [](engine::GameObject& o) { return o.GetComponentInChildren<WinnerPresenter>(true)->audioClip; }},
        {"TimePanel", [](engine::GameObject& o) {
             // The countdown's clip sits on an audio source beside the timer, on the same object,
             // rather than in a field of the timer.
             return o.GetComponentInChildren<GameTimer>(true)->GetComponent<engine::AudioSource>()->clip;
         }},
        {"Block", [](engine::GameObject& o) { return o.GetComponent<BlockKnock>()->clip; }},
        {"LongBlock", [](engine::GameObject& o) { return o.GetComponent<BlockKnock>()->clip; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* made = world.Instantiate(c.name, {0.0f, 2.0f, 0.0f}, engine::Quaternion::identity());
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(audible(c.clip(*made)));
    }

    const SoundMgr* pool = SoundMgr::Instance(world);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->SourcePool().size(), static_cast<size_t>(SceneSounds::EffectSources));
    // A spatial blend of 1 is fully positional sound; at 0 the source would be heard the same from
    // anywhere.
    EXPECT_FLOAT_EQ(pool->SourcePool().front()->spatialBlend, 1.0f) << "knocks come from where they happen";
    EXPECT_NE(VoiceMgr::Instance(world), nullptr);
    EXPECT_EQ(TelvarEngine::SoundManager::MusicCount(world), 2);
    EXPECT_TRUE(TelvarEngine::SoundManager::IsPlayingMusic(world)) << "the main menu has its music";
}

TEST_F(SceneTest, ClickingABlockSendsTheWandIntoItUntilTheButtonIsReleased) {
    // The centre is half a block, 0.0125 m, above a table top at 0.8 m, so the block rests there
    // and does not fall while the test clicks.
    engine::GameObject* block = world.Instantiate("Block", {0.0f, 0.8125f, 0.5f}, engine::Quaternion::identity());
    world.Step(Frame);
    // Read after the step, so that the click aims at where the block is now rather than where it
    // was created.
    const engine::Vector3 at = block->GetTransform()->Position();
    const engine::Vector3 screen = scene.desktopCamera->WorldToScreenPoint(at);
    // A positive z means the point is in front of the camera; behind it, x and y would say nothing
    // about the window.
    ASSERT_GT(screen.z, 0.0f);
    // Held by reference, so the checks in the loop see the hand's position as it changes with the
    // steps.
    const xr::ControllerState& hand = scene.headset->Controller(xr::Hand::Right);

    struct Case {
        const char* name;
        engine::Vector2 point;
        bool reaches;
    };
    const Case cases[] = {{"on the block", {screen.x, screen.y}, true}, {"on the sky", {5.0f, 700.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->MoveMouse(c.point);
        input->PressMouseButton(engine::MouseButton::Left);
        world.Step(Frame);
        // Comparing the pick with the block and then with the flag covers both cases: the click on
        // the sky must not find this block.
        EXPECT_EQ(DesktopPointer::BlockAt(world, *scene.desktopCamera, c.point) == block, c.reaches);
        // A click that finds no block must leave the hand where it rests.
        const engine::Vector3 wanted = c.reaches ? at : DesktopPointer::RestPosition;
        EXPECT_LT((hand.position - wanted).magnitude(), 0.005f);
        input->ReleaseMouseButton(engine::MouseButton::Left);
        // A quick click still reaches in for a moment; then the wand goes back to rest.
        for (int frame = 0; frame < 20; ++frame) world.Step(Frame);
        // After 20 frames, a third of a second, the hand must be back within 5 mm, which also
        // gives the next case the same start.
        EXPECT_LT((hand.position - DesktopPointer::RestPosition).magnitude(), 0.005f);
    }
}

// The window point of a control's centre, pixels from the bottom-left.
engine::Vector2 ScreenPointOf(const engine::Camera& camera, const engine::GameObject& control) {
    // The collider's centre is in the control's own space, so it goes through the transform before
    // it is projected. The control must have a box collider.
    const auto* box = control.GetComponent<engine::BoxCollider>();
    const engine::Vector3 s = camera.WorldToScreenPoint(box->GetTransform()->TransformPoint(box->Center()));
    return {s.x, s.y};
}

TEST_F(SceneTest, TheMouseLightsAControlAndOneClickPressesItOnceThroughTheFingertipPath) {
    for (int frame = 0; frame < 30; ++frame) world.Step(Frame);  // past the buttons' first debounce
    MenuBar* bar = MenuBar::Instance(world);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->ShownPanel(), "MainMenuPanel");
    auto* pointer = scene.desktopCamera->GetGameObject()->GetComponent<DesktopPointer>();
    engine::GameObject* newMatch = world.Find("NewMatch");
    ASSERT_NE(newMatch, nullptr);
    auto* button = newMatch->GetComponent<MenuButton>();
    int presses = 0;
    // Counts the button's own event, to be compared below with the number of presses the pointer
    // reports.
    button->onButtonDown.Add([&] { ++presses; });

    const engine::Vector2 at = ScreenPointOf(*scene.desktopCamera, *newMatch);
    // The pick is tested by itself first, so that a wrong point or a covered button is told apart
    // from a fault in the mouse handling.
    ASSERT_EQ(DesktopPointer::ControlAt(world, *scene.desktopCamera, at), button);
    input->MoveMouse(at);
    world.Step(Frame);
    EXPECT_TRUE(button->IsPointedAt());
    // Two pixels from the window's corner, away from the button.
    input->MoveMouse({2.0f, 2.0f});
    world.Step(Frame);
    EXPECT_FALSE(button->IsPointedAt()) << "the light goes with the mouse";

    // Down and up within one frame, as a quick click arrives.
    input->MoveMouse(at);
    input->PressMouseButton(engine::MouseButton::Left);
    world.Step(Frame);
    input->ReleaseMouseButton(engine::MouseButton::Left);
    // Half a second more, so that a second press caused by the same click would have time to
    // arrive and be counted.
    for (int frame = 0; frame < 30; ++frame) world.Step(Frame);
    // One at the button and one at the pointer: the click was neither doubled nor lost on its way.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(pointer->Presses(), 1);
    EXPECT_EQ(bar->ShownPanel(), "LoadMenuPanel");
}

// Each panel's screen rectangle: its backdrop's corners through the camera (pixels, bottom-left).
struct ScreenRect {
    // The name of the backdrop's parent, since the backdrops themselves share a few common names.
    std::string name;
    float x0, y0, x1, y1;
};

std::vector<ScreenRect> VisiblePanels(engine::World& world, const engine::Camera& camera) {
    std::vector<ScreenRect> out;
    for (const engine::UIImage* image : world.FindObjectsOfType<engine::UIImage>()) {
        const engine::GameObject& object = *image->GetGameObject();
        // These two object names mark the images that outline a panel; other images lie inside one
        // and would look like overlaps.
        if (object.Name() != "Frame" && object.Name() != "Backdrop") continue;
        engine::Vector3 corners[4];
        image->WorldCorners(corners);
        // The rectangle starts inside out, so the first corner sets all four sides and the others
        // widen it. The backdrop must have a parent, whose name it takes.
        ScreenRect r{object.GetTransform()->Parent()->GetGameObject()->Name(), 1e9f, 1e9f, -1e9f, -1e9f};
        for (const engine::Vector3& c : corners) {
            const engine::Vector3 s = camera.WorldToScreenPoint(c);
            // A non-fatal check, because fatal ones can be used only in functions that return
            // void.
            EXPECT_GT(s.z, 0.0f) << r.name << " is in front of the camera";
            r.x0 = std::min(r.x0, s.x), r.x1 = std::max(r.x1, s.x), r.y0 = std::min(r.y0, s.y), r.y1 = std::max(r.y1, s.y);
        }
        out.push_back(r);
    }
    return out;
}

// One scene goes through all the cases in turn, so a case also tests the change from the previous
// page and window shape.
TEST_F(SceneTest, TheMenusFitEveryWindowShapeWithNoPanelOverAnotherOrPastAnEdge) {
    struct Case {
        const char* name;
        int width, height;
        const char* page;
    };
    const Case cases[] = {
        {"main menu, 1600x900", 1600, 900, "MainMenuPanel"}, {"main menu, 1280x720", 1280, 720, "MainMenuPanel"},
        {"main menu, 4:3", 1280, 960, "MainMenuPanel"},      {"level page, 1280x720", 1280, 720, "LoadMenuPanel"},
        {"level page, 4:3", 1024, 768, "LoadMenuPanel"},     {"edit page, 1600x900", 1600, 900, "EditMenuPanel"},
        {"settings, 1600x900", 1600, 900, "SettingsPanel"},  {"settings, 1280x720", 1280, 720, "SettingsPanel"},
    };
    for (int frame = 0; frame < 10; ++frame) world.Step(Frame);
    MenuBar* bar = MenuBar::Instance(world);
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new size changes the camera's aspect; the steps below give the scene time to fit its
        // view before anything is measured.
        scene.desktopCamera->SetPixelSize(c.width, c.height);
        // The page is a character pointer, so it is made a string to compare the text.
        if (std::string(c.page) == "LoadMenuPanel") bar->ShowLoadMenuPanel();
        if (std::string(c.page) == "EditMenuPanel") bar->ShowEditMenuPanel();
        if (std::string(c.page) == "MainMenuPanel") bar->ShowMainMenuPanel();
        if (std::string(c.page) == "SettingsPanel") bar->ShowSettingsPanel();
        for (int frame = 0; frame < 5; ++frame) world.Step(Frame);
        std::vector<ScreenRect> panels = VisiblePanels(world, *scene.desktopCamera);
        // The tip at the hand goes with the first press, which is how a player leaves the main page.
        if (std::string(c.page) != "MainMenuPanel") {
            std::erase_if(panels, [](const ScreenRect& r) { return r.name == "Canvas"; });
        }
        // With too few rectangles the checks below would pass without testing much, so the count
        // is asserted first.
        ASSERT_GE(panels.size(), 4u) << "the three panels and the menu page (and the hint)";
        for (size_t i = 0; i < panels.size(); ++i) {
            const ScreenRect& a = panels[i];
            EXPECT_GE(a.x0, 0.0f) << a.name;
            EXPECT_GE(a.y0, 0.0f) << a.name;
            EXPECT_LE(a.x1, static_cast<float>(c.width)) << a.name;
            EXPECT_LE(a.y1, static_cast<float>(c.height)) << a.name;
            // Readable: no panel shrinks to a sliver of the window.
            EXPECT_GT(a.x1 - a.x0, 0.1f * static_cast<float>(c.width)) << a.name;
            // Starting at i + 1 compares a pair once and keeps a panel from being compared with
            // itself.
            for (size_t j = i + 1; j < panels.size(); ++j) {
                const ScreenRect& b = panels[j];
                // The shared width is the nearer right edge minus the farther left edge. Spans of
                // 100 to 300 and 280 to 500 share 20 pixels; panels that lie apart give a negative
                // number.
                const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                // Both sides must exceed a pixel, so panels that merely touch, or meet through
                // rounding, do not count as overlapping.
                EXPECT_FALSE(w > 1.0f && h > 1.0f) << a.name << " overlaps " << b.name;
            }
        }
    }
}

TEST_F(SceneTest, TheFloorAroundTheSeatsIsPlainFloorWithASmallDiscAtEachSeat) {
    // Added here rather than in the fixture, since it is needed just by the tests that look at
    // pictures.
    auto* renderer = world.AddSystem<engine::Renderer>();
    for (int frame = 0; frame < 3; ++frame) world.Step(Frame);
    engine::GameObject* eye = world.CreateGameObject("FloorCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    constexpr int Size = 240;
    for (const engine::Vector3 seat : {MainScene::Seat0, MainScene::Seat1}) {
        SCOPED_TRACE(seat.z);
        // From above and behind the seat, at a slant a player's orbit reaches.
        eye->GetTransform()->SetPosition(seat + engine::Vector3{0.9f, 1.2f, seat.z > 0.5f ? 1.2f : -1.2f});
        // Turned after it is moved, because the direction to the seat depends on where the camera
        // stands.
        eye->GetTransform()->LookAt(seat);
        // The camera's size must equal the picture's, or the projected points would land on the
        // wrong pixels.
        camera->SetPixelSize(Size, Size);
        auto picture = renderer->Capture(world, *camera, Size, Size);
        ASSERT_TRUE(picture) << picture.error();
        // Gives the picture's colour at a point of the world. Projected y grows upwards and
        // picture rows grow downwards, so y = 0 is read from row 239.
        const auto at = [&](engine::Vector3 p) {
            const engine::Vector3 s = camera->WorldToScreenPoint(p);
            return picture->GetPixel(static_cast<int>(s.x), Size - 1 - static_cast<int>(s.y));
        };
        // A half ring of floor round the disc, on the side away from the table (which hides the
        // rest): all one colour, the floor's grey.
        const float away = seat.z > 0.5f ? 1.0f : -1.0f;
        // The floor 35 cm behind the seat is the colour the other samples are held against, so the
        // test needs no fixed shade of grey.
        const engine::Color32 reference = at(seat + engine::Vector3{0.0f, 0.0f, 0.35f * away});
        EXPECT_LT(std::abs(reference.r - reference.b), 40) << "grey, not a seat's colour";
        int off = 0;
        for (int step = 1; step < 12; ++step) {
            // Steps 1 to 11 give 15 to 165 degrees. The sign turns the half ring over for the seat
            // on the other side, so that it still lies away from the table.
            const float angle = static_cast<float>(step) * 15.0f * engine::Mathf::Deg2Rad * away;
            for (const float radius : {0.3f, 0.45f}) {
                const engine::Color32 c = at(seat + engine::Vector3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius});
                // The channel differences are summed first, and the comparison then adds 1 or 0 to
                // the count.
                off += std::abs(c.r - reference.r) + std::abs(c.g - reference.g) + std::abs(c.b - reference.b) > 45;
            }
        }
        // There are 11 angles at two radii, 22 samples in all, of which up to four may differ.
        EXPECT_LE(off, 4) << "stripes or a seat plane across the floor";
        // Sampled 3 mm above the floor at the seat's centre, where the disc should be seen instead
        // of the floor.
        const engine::Color32 disc = at(seat + engine::Vector3{0.0f, 0.003f, 0.0f});
        EXPECT_GT(disc.r + disc.g + disc.b, reference.r + reference.g + reference.b) << "the light disc marks the seat";
    }
}

TEST_F(SceneTest, TheFloorShowsNoBandsWhereItsLightFallsOffSlowly) {
    auto* renderer = world.AddSystem<engine::Renderer>();
    for (int frame = 0; frame < 3; ++frame) world.Step(Frame);
    engine::GameObject* eye = world.CreateGameObject("BandCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    constexpr int Size = 256;
    // Down at the floor beside the table, where the lamp's light fades over metres.
    eye->GetTransform()->SetPosition({1.2f, 1.4f, -0.6f});
    eye->GetTransform()->LookAt({1.8f, 0.0f, 0.4f});
    camera->SetPixelSize(Size, Size);
    auto picture = renderer->Capture(world, *camera, Size, Size);
    ASSERT_TRUE(picture) << picture.error();
    // Eight-bit steps of a slow gradient show as bands: long runs of one exact colour with a
    // sharp edge between them. Dithered, no run along a row is long.
    int longest = 0;
    // Six rows are read, 64 to 224 in steps of 32; the top quarter of the picture is passed over.
    for (int y = Size / 4; y < Size; y += Size / 8) {
        int run = 1;
        for (int x = 1; x < Size; ++x) {
            const engine::Color32 a = picture->GetPixel(x - 1, y), b = picture->GetPixel(x, y);
            // A run goes on only while all three channels are exactly equal; a difference of one
            // step in one channel starts it again at 1.
            run = a.r == b.r && a.g == b.g && a.b == b.b ? run + 1 : 1;
            longest = std::max(longest, run);
        }
    }
    // In a row of 256 pixels, a run of 24 or more of one exact colour counts as a band.
    EXPECT_LT(longest, 24) << "a band of one colour across the floor";
}

// A menu page's controls change the picture only where they are drawn: they throw no shadow
// through the page's board onto the table, nor anywhere else.
TEST_F(SceneTest, AMenuPagesControlsLeaveNoShadowOnTheTable) {
    auto* renderer = world.AddSystem<engine::Renderer>();
    // Small enough to compare pixel by pixel for five pages. The camera gets the same size, so
    // projected points and pixels agree.
    constexpr int Width = 640, Height = 360;
    scene.desktopCamera->SetPixelSize(Width, Height);
    MenuBar* bar = MenuBar::Instance(world);
    ASSERT_NE(bar, nullptr);
    struct Case {
        const char* page;
        // A pointer to the menu bar's member function that shows the page, so the loop needs no
        // chain of name checks.
        void (MenuBar::*show)();
    };
    const Case cases[] = {{"MainMenuPanel", &MenuBar::ShowMainMenuPanel},
                          {"LoadMenuPanel", &MenuBar::ShowLoadMenuPanel},
                          {"SettingsPanel", &MenuBar::ShowSettingsPanel},
                          {"EditMenuPanel", &MenuBar::ShowEditMenuPanel},
                          {"RoundEndPanel", &MenuBar::ShowRoundEndPanel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        (bar->*c.show)();
        for (int frame = 0; frame < 5; ++frame) world.Step(Frame);  // the view is fitted
        const engine::Transform* page = bar->GetTransform()->Find(c.page);
        ASSERT_NE(page, nullptr);
        // Where the controls themselves are drawn, a pixel or two round them.
        std::vector<bool> drawn(static_cast<size_t>(Width * Height), false);
        // Remembers just the renderers that are enabled now, so that switching them back on later
        // does not reveal one that was hidden before.
        std::vector<engine::MeshRenderer*> controls;
        for (engine::MeshRenderer* r : page->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!r->Enabled()) continue;
            controls.push_back(r);
            const engine::Bounds b = r->WorldBounds();
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            // The three bits of the number choose the sides of the box: corner 5, binary 101, is
            // +x, -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vector3 p = scene.desktopCamera->WorldToScreenPoint(
                    b.center + engine::Vector3{corner & 1 ? b.extents.x : -b.extents.x, corner & 2 ? b.extents.y : -b.extents.y,
                                               corner & 4 ? b.extents.z : -b.extents.z});
                // The outermost projected corners give a rectangle that encloses the control
                // however it is turned to the camera.
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            // Widened by two pixels and clamped to the picture. Bounds of 10.6 and 20.4 mark rows
            // 8 to 22.
            for (int y = std::max(0, static_cast<int>(y0) - 2); y < std::min(Height, static_cast<int>(y1) + 3); ++y) {
                for (int x = std::max(0, static_cast<int>(x0) - 2); x < std::min(Width, static_cast<int>(x1) + 3); ++x) {
                    drawn[static_cast<size_t>(y * Width + x)] = true;
                }
            }
        }
        ASSERT_FALSE(controls.empty());
        // Two pictures of the same moment, with and without the controls. The world is not stepped
        // in between, so nothing else has moved.
        const auto with = renderer->Capture(world, *scene.desktopCamera, Width, Height);
        for (engine::MeshRenderer* r : controls) r->SetEnabled(false);
        const auto without = renderer->Capture(world, *scene.desktopCamera, Width, Height);
        // Switched back on before the pictures are asserted, so the page is whole again even if a
        // capture failed.
        for (engine::MeshRenderer* r : controls) r->SetEnabled(true);
        ASSERT_TRUE(with && without);
        int changed = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (drawn[static_cast<size_t>(y * Width + x)]) continue;
                // The mask counts rows from the bottom and the picture from the top, hence the
                // flipped row here and not in the mask.
                const engine::Color32 a = with->GetPixel(x, Height - 1 - y), b = without->GetPixel(x, Height - 1 - y);
                // Differences of up to 12 over the three channels together are let pass; a larger
                // one counts the pixel once.
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
            }
        }
        EXPECT_EQ(changed, 0) << "pixels darkened or lit by the controls away from them";
    }
}

TEST(DesktopFraming, TheTowerTakesItsShareOfTheHeightAtTheFittedDistance) {
    // A tower 0.4 m tall on the table: at the fitted distance its top and bottom lie at the
    // share's edges, whatever the window's shape.
    const std::vector<engine::Vector3> tower = {{0.0f, 0.8f, 0.5f}, {0.0f, 1.2f, 0.5f}};
    // Half way between the tower's bottom at 0.8 and its top at 1.2, so both ends lie 0.2 m from
    // the line of sight.
    const engine::Vector3 centre{0.0f, 1.0f, 0.5f};
    for (const float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
        SCOPED_TRACE(aspect);
        const engine::Quaternion look = engine::Quaternion::Euler(0.0f, 0.0f, 0.0f);
        const float d = DesktopFraming::FitDistance(tower, centre, look, 60.0f, aspect, DesktopFraming::TowerShare);
        // Half the tower's height over half the height seen at distance d, where 30 degrees is
        // half of the 60 degree view. A share of one third would need d = 0.6 / 0.577, about 1.04
        // m.
        const float share = 0.2f / (d * std::tan(30.0f * engine::Mathf::Deg2Rad));
        EXPECT_NEAR(share, DesktopFraming::TowerShare, 1e-3f);
        // Whatever value the share is set to, the tower must fill at least a third of the height.
        EXPECT_GE(share, 1.0f / 3.0f);
    }
}

// Three presses are made: one that asks, one that comes too late and asks again, and one in time
// that quits.
TEST_F(SceneTest, QuitAsksForASecondPressWithinAFewSeconds) {
    // Half a second, to get past the time in which new buttons ignore presses.
    for (int frame = 0; frame < 30; ++frame) world.Step(Frame);
    engine::GameObject* quit = world.Find("Quit");
    ASSERT_NE(quit, nullptr);
    const GameController* controller = GameController::Instance(world);
    const engine::Vector2 at = ScreenPointOf(*scene.desktopCamera, *quit);
    // Press and release get a step each, so the scene sees the button go down and come up, and the
    // next call counts as a new press.
    const auto click = [&] {
        input->MoveMouse(at);
        input->PressMouseButton(engine::MouseButton::Left);
        world.Step(Frame);
        input->ReleaseMouseButton(engine::MouseButton::Left);
        world.Step(Frame);
    };
    click();
    EXPECT_FALSE(controller->QuitRequested()) << "the first press only asks";
    for (int frame = 0; frame < 240; ++frame) world.Step(Frame);  // 4 s: the question lapses
    click();
    EXPECT_FALSE(controller->QuitRequested()) << "a press after the window asks again";
    for (int frame = 0; frame < 30; ++frame) world.Step(Frame);  // past the button's debounce
    click();
    // About half a second after the second press, so well within the window that press opened.
    EXPECT_TRUE(controller->QuitRequested());
}

}  // namespace
}  // namespace tower

namespace tower {
namespace {

// Needs its own world because the simulated headset is chosen when the scene is built, and the
// fixture has already built the desktop form by the time a test starts.
TEST(VrSimScene, TheStartViewShowsTheMainMenuAndTheTower) {
    engine::World world;
    world.AddSystem<engine::Input>();
    MainSceneDef def;
    def.backend.address = "https://127.0.0.1:9/";
    def.dataFolder = std::filesystem::temp_directory_path() / "blocktower-vrsim-scene-test";
    def.vrSim = true;
    const MainScene scene = MainScene::Build(world, def);
    for (int i = 0; i < 3; ++i) world.Step(Frame);
    ASSERT_NE(scene.desktopCamera, nullptr);
    // Fixes the window's size, on which the limits of 1280 and 720 in the loop depend.
    scene.desktopCamera->SetPixelSize(1280, 720);
    const engine::GameObject* bar = world.Find("MenuBar");
    ASSERT_NE(bar, nullptr);
    const engine::Transform* page = bar->GetTransform()->Find("MainMenuPanel");
    ASSERT_NE(page, nullptr);
    // Finding the page is not enough, since it could exist hidden; it and its parents must be
    // active.
    ASSERT_TRUE(page->GetGameObject()->ActiveInHierarchy()) << "the main menu shows at start";
    const auto handlers = world.FindObjectsOfType<InputHandler>();
    ASSERT_EQ(handlers.size(), 1u) << "one input handler: the headset's";
    // A null cast means that the one handler is not the desktop kind, for which Esc has another
    // meaning.
    EXPECT_EQ(dynamic_cast<DesktopInputHandler*>(handlers[0]), nullptr) << "Esc frees the cursor, it ends no match";
    struct Case {
        const char* name;
        engine::Vector3 at;
    };
    const Case cases[] = {
        {"New Match", page->Find("NewMatch")->Position()},
        {"Quit", page->Find("Quit")->Position()},
        {"tower top", MainScene::TableTop + engine::Vector3{0.0f, 0.4f, 0.0f}},
        {"tower middle", MainScene::TableTop + engine::Vector3{0.0f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector3 screen = scene.desktopCamera->WorldToScreenPoint(c.at);
        // Checked along with the window limits, because a point behind the camera could still
        // project to numbers within them.
        EXPECT_GT(screen.z, 0.0f) << "in front";
        EXPECT_GT(screen.x, 0.0f);
        EXPECT_LT(screen.x, 1280.0f);
        EXPECT_GT(screen.y, 0.0f);
        EXPECT_LT(screen.y, 720.0f);
    }
}

}  // namespace
}  // namespace tower

namespace tower {
namespace {

/// Steps the scene in real time until nobody answers its sign-in for good (the backend it names
/// refuses connections) and the toast says so; false after 20 s.
bool UntilSignInFailed(engine::World& world) {
    const auto toast = [&] { return TelvarEngine::Toast::Instance(world); };
    // Must match the toast letter for letter, so a change of the English wording has to be made
    // here too.
    const std::string failed = "Couldn't sign you in. Check your connection and try again.";
    // The limit runs on the steady clock, which a change of the system time does not move.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < end;) {
        world.Step(Frame);
        if (toast()->IsVisible() && toast()->Text() == failed) return true;
        // A pass moves the game on by 1/60 s but waits about 2 ms, so game time runs ahead of the
        // clock while the connection attempts still get real time to fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST_F(SceneTest, ASignInThatFailsForGoodIsToastedOnceItsRetriesAreSpent) {
    ASSERT_TRUE(UntilSignInFailed(world));
    EXPECT_EQ(DataSourceFactory::Of(world).Client().PendingCount(), 0) << "no request is still trying";
    // Measured in game time, which moves with the steps, so the wait below takes no real seconds
    // of sleep.
    const double shownAt = world.GetTime().time;
    while (world.GetTime().time < shownAt + Notices::ToastSeconds + 1.0) world.Step(Frame);
    EXPECT_FALSE(TelvarEngine::Toast::Instance(world)->IsVisible()) << "shown once, not again every frame";
}

TEST_F(SceneTest, BackTwiceInTheMenuQuitsAfterAToastAndARecordedLevelIsToasted) {
    int quits = 0;
    // The test's own handler counts the quits, so that the test can go on after one.
    TelvarEngine::ApplicationEvents::Of(world).SetQuitHandler([&] { ++quits; });
    // The sign-in's own notice first, so that it cannot come between the presses and their toast.
    ASSERT_TRUE(UntilSignInFailed(world));
    const auto toast = [&] { return TelvarEngine::Toast::Instance(world); };

    input->PressKey(engine::KeyCode::Escape);
    world.Step(Frame);
    input->ReleaseKey(engine::KeyCode::Escape);
    // The release gets its own step, so the next press of the key is a new one and not the same
    // key held down.
    world.Step(Frame);
    EXPECT_TRUE(toast()->IsVisible());
    EXPECT_EQ(toast()->Text(), "Press Esc again to quit the game") << "the notice in the player's language";
    EXPECT_EQ(quits, 0);
    input->PressKey(engine::KeyCode::Escape);
    world.Step(Frame);
    // Counted after the press and before the key comes up, so the quit must not wait for the
    // release.
    EXPECT_EQ(quits, 1) << "the second press within the window quits";
    input->ReleaseKey(engine::KeyCode::Escape);

    GameRoundMgr* rounds = GameRoundMgr::Instance(world);
    ASSERT_NE(rounds, nullptr);
    // The event is raised by hand with an empty round, which tests the notice without playing and
    // recording a match.
    rounds->OnGameRoundRecorded.Invoke(GameRound{});
    world.Step(Frame);
    EXPECT_TRUE(toast()->IsVisible());
    // The text must have changed from the quit notice, which may still have been showing.
    EXPECT_EQ(toast()->Text(), "Level saved: it is in the level list from the next start.");
}

}  // namespace
}  // namespace tower

namespace tower {
namespace {

// One run of the game on a settings file, built as the program builds it and ended with the
// program's quit notice.
struct GameRun {
    // Declared before the scene and the system pointers, so it is destroyed after them.
    engine::World world;
    engine::Input* input = nullptr;
    engine::AudioSystem* audio = nullptr;
    MainScene scene;

    // Runs given the same folder share one settings file, which is how a restart is played out.
    // The language and whether it was asked for are passed on as the device's.
    GameRun(const std::filesystem::path& folder, const std::string& language, bool languageGiven) {
        input = world.AddSystem<engine::Input>();
        // Needs no sound device, yet still works out the mixed gains that the tests read.
        audio = world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Silent{});
        MainSceneDef def;
        def.backend.address = "https://127.0.0.1:9/";
        def.dataFolder = folder;
        def.localSettings = std::make_shared<engine::Settings>(folder / "settings.json");
        def.device.displayLanguage = language;
        def.device.displayLanguageGiven = languageGiven;
        scene = MainScene::Build(world, def);
        for (int frame = 0; frame < 30; ++frame) world.Step(Frame);  // past the buttons' first debounce
        // Kept for the test to check later, as the words are over when the constructor returns and
        // fatal assertions cannot be used in a constructor.
        wasSpeaking = Speaking();
        gainWhileSpeaking = MusicGain();
        // The hint's prompt, spoken when it first shows, to its end.
        for (int frame = 0; frame < 600 && Speaking(); ++frame) world.Step(Frame);
        // The wait before this ends after 600 frames, 10 s, at the latest. One more step lets the
        // music come back up after the last word.
        world.Step(Frame);
    }
    // Placed in the destructor so that the notice also goes out when a failed assertion leaves the
    // test early. The body runs before the members are destroyed, so the world is still whole.
    ~GameRun() { TelvarEngine::ApplicationEvents::Of(world).NotifyQuitting(); }

    engine::Vector2 ScreenOf(engine::Vector3 point) const {
        const engine::Vector3 s = scene.desktopCamera->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    // Presses the named control at its centre for one frame, then runs five more for the page to
    // react. The control must exist and be in view.
    void Click(const char* control) {
        input->MoveMouse(ScreenPointOf(*scene.desktopCamera, *world.Find(control)));
        input->PressMouseButton(engine::MouseButton::Left);
        world.Step(Frame);
        input->ReleaseMouseButton(engine::MouseButton::Left);
        for (int frame = 0; frame < 5; ++frame) world.Step(Frame);
    }
    VolumeSlider& Slider(const char* name) { return *world.Find(name)->GetComponent<VolumeSlider>(); }
    /// Presses on the knob, moves the mouse along the track to `value` and lets go.
    void Drag(const char* name, float value) {
        VolumeSlider& slider = Slider(name);
        const engine::Transform& track = *slider.GetTransform();
        // The drag has to begin on the knob, wherever the slider's present value has put it.
        input->MoveMouse(ScreenOf(slider.knob->GetTransform()->Position()));
        input->PressMouseButton(engine::MouseButton::Left);
        world.Step(Frame);
        // Read after the press, so the path starts from the value the slider has once it is held.
        const float from = slider.Value();
        // The mouse travels in eight equal moves with a step after each, as a hand would, instead
        // of jumping to the end. From 0.5 to 0.8 the first stop is 0.5375.
        for (int i = 1; i <= 8; ++i) {
            const float v = from + (value - from) * static_cast<float>(i) / 8.0f;
            // The track's middle stands for 0.5, so a value of 0.8 lies 0.3 of the track's length
            // to the right of it.
            input->MoveMouse(ScreenOf(track.TransformPoint({(v - 0.5f) * slider.length, 0.0f, 0.0f})));
            world.Step(Frame);
        }
        input->ReleaseMouseButton(engine::MouseButton::Left);
        world.Step(Frame);
    }
    // True while at least one of the voice manager's sources is playing.
    bool Speaking() {
        for (const engine::AudioSource* voice : world.FindObjectOfType<VoiceMgr>()->voices) {
            if (voice->IsPlaying()) return true;
        }
        return false;
    }
    // Both values are taken half a second into the run, while the first prompt should still be
    // heard.
    bool wasSpeaking = false;
    float gainWhileSpeaking = 0.0f;
    // The gain after mixing, so it shows the volume setting and the step back under speech
    // together.
    float MusicGain() { return TelvarEngine::SoundManager::Instance(world)->MusicSource()->MixedGain(); }
    float EffectsGain() {
        // Any sound of the game but the music, for instance a spoken prompt's source.
        return world.Find("VoiceMgr")->GetComponentInChildren<engine::AudioSource>(true)->MixedGain();
    }
    TelvarEngine::Localization::Language Language() {
        return TelvarEngine::Localization::VEKLocalization::CurrentLanguage(world);
    }
};

TEST(SettingsPage, TheMouseDragsTheVolumesAndAFlagSwitchesTheLanguageAtOnceAndTheyLastAcrossARestart) {
    using TelvarEngine::Localization::Language;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // settings.
    const auto folder = std::filesystem::temp_directory_path() / ("blocktower-settings-test-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, as the first run must start
    // without stored settings.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The inner block ends this run, quit notice included, before the next one opens the same
        // settings file.
        GameRun run(folder, "English", false);
        ASSERT_TRUE(run.wasSpeaking) << "the hint speaks at the start";
        // The music's own volume of 0.5 times the factor for speech.
        EXPECT_NEAR(run.gainWhileSpeaking, 0.5f * MenuMusic::UnderSpeech, 1e-4f) << "the music steps back under the words";
        ASSERT_FALSE(run.Speaking());
        // Fatal, because the volume checks that follow mean nothing while the music is still held
        // down by speech.
        ASSERT_NEAR(run.MusicGain(), 0.5f, 1e-4f) << "the framework's default, and back up after the words";
        run.Click("Settings");
        ASSERT_EQ(MenuBar::Instance(run.world)->ShownPanel(), "SettingsPanel");
        run.Drag("MusicVolume", 0.8f);
        // The tolerance of 0.02 leaves room for the path from value to window point and back.
        EXPECT_NEAR(run.Slider("MusicVolume").Value(), 0.8f, 0.02f);
        EXPECT_NEAR(run.MusicGain(), 0.8f, 0.02f) << "the music is mixed at the new volume at once";
        EXPECT_NEAR(run.EffectsGain(), SoundSettings::DefaultEffectsVolume, 1e-4f) << "the effects keep theirs";
        run.Drag("EffectsVolume", 0.2f);
        EXPECT_NEAR(run.audio->GroupVolume(engine::AudioGroup::Effects), 0.2f, 0.02f);
        EXPECT_NEAR(run.EffectsGain(), 0.2f, 0.02f);
        // Checked again after the effects were moved: neither slider may disturb the other's
        // volume.
        EXPECT_NEAR(run.MusicGain(), 0.8f, 0.02f);
        run.Click("ChineseFlag");
        EXPECT_EQ(run.Language(), Language::Chinese);
        EXPECT_EQ(run.world.Find("SettingsTitle")->GetComponent<engine::UIText>()->text, "设置") << "the page at once";
    }
    struct Case {
        const char* name;
        std::string language;
        bool given;
        Language expected;
    };
    // The order matters, since the cases run one after another on the same folder. The last shows
    // that the English asked for in the second did not overwrite the stored Chinese.
    const Case cases[] = {
        {"the locale says English, the choice stays", "English", false, Language::Chinese},
        {"English asked for on the command line wins", "English", true, Language::English},
        {"the choice stays after that", "", false, Language::Chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game per case, which ends with the loop's body and so before the next one starts.
        GameRun run(folder, c.language, c.given);
        EXPECT_NEAR(run.MusicGain(), 0.8f, 0.02f);
        EXPECT_NEAR(run.EffectsGain(), 0.2f, 0.02f);
        EXPECT_EQ(run.Language(), c.expected);
        run.Click("Settings");
        // The gains above show that the stored volumes are in use; this shows that the knobs stand
        // at them too.
        EXPECT_NEAR(run.Slider("MusicVolume").Value(), 0.8f, 0.02f) << "the page shows what is kept";
        EXPECT_NEAR(run.Slider("EffectsVolume").Value(), 0.2f, 0.02f);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tower
