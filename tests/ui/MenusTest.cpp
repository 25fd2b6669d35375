/*
 * Tests the menu pages, buttons, sliders and presenters by poking, gazing, dragging and selecting,
 * then reads back pages, texts, pictures, vibration and settings. HandWorld adds a scripted
 * headset and finger colliders to UiWorld, LevelWorld adds a level page with recognisable
 * pictures, and Rows supplies text fields for the score presenters. Pokes and gazes are direct
 * calls to the handlers, while game time moves through the Step calls, so debounce, dwell and
 * vibration depend on how far a test has stepped. The score presenters are disabled and handed
 * their answers directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiWorld.h"
#include "game/LevelMgr.h"
#include "interaction/Fingertip.h"
#include "interaction/InteractableButton.h"
#include "interaction/Interactor.h"
#include "interaction/OculusInputHandler.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/ui/UIText.h"
#include "platform/xr/Headset.h"
#include "platform/xr/ScriptedHeadset.h"
#include "services/GameRoundMgr.h"
#include "ui/LeaderBoardPresenter.h"
#include "ui/LoadMenuPresenter.h"
#include "ui/MenuBar.h"
#include "ui/MenuButton.h"
#include "ui/SelectionButton.h"
#include "ui/VolumeSlider.h"
#include "framework/SoundManager.h"
#include "game/GameController.h"
#include "interaction/AxisDragInteractable.h"
#include "platform/engine/physics/Rigidbody.h"
#include "ui/UserProfilePresenter.h"
#include "ui/VrGazeClicker.h"

namespace ui_test {
namespace {

TEST(MenuBar, ExactlyOnePageAfterEveryShowAndNoneAfterHideAll) {
    UiWorld w;
    engine::GameObject* bar = w.world.Instantiate("MenuBar");
    auto* menu = bar->GetComponent<tower::MenuBar>();
    ASSERT_EQ(tower::MenuBar::Instance(w.world), menu);
    struct Row {
        void (tower::MenuBar::*show)();
        std::string page;
    };
    // Member function pointers let one table run these methods on the same bar. Each row after the
    // first starts with the previous page open, so a method that forgot to hide it would leave two
    // active children and fail the count.
    const std::vector<Row> rows = {{&tower::MenuBar::ShowLoadMenuPanel, "LoadMenuPanel"},
                                   {&tower::MenuBar::ShowMainMenuPanel, "MainMenuPanel"},
                                   {&tower::MenuBar::ShowEditMenuPanel, "EditMenuPanel"},
                                   {&tower::MenuBar::ShowRoundEndPanel, "RoundEndPanel"},
                                   {&tower::MenuBar::ShowSettingsPanel, "SettingsPanel"},
                                   {&tower::MenuBar::HideAll, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        (menu->*row.show)();
        int active = 0;
        for (const engine::Transform* page : bar->GetTransform()->Children()) active += page->GetGameObject()->ActiveSelf();
        // An empty name stands for no page, as after HideAll, so the expected count is 0 there and
        // 1 otherwise.
        EXPECT_EQ(active, row.page.empty() ? 0 : 1);
        EXPECT_EQ(menu->ShownPanel(), row.page);
    }
}

TEST(MenuBar, ThePagesButtonsSwitchPages) {
    UiWorld w;
    engine::GameObject* bar = w.world.Instantiate("MenuBar");
    auto* menu = bar->GetComponent<tower::MenuBar>();
    menu->ShowMainMenuPanel();
    w.Step();
    struct Row {
        const char* button;
        std::string shown;
    };
    // The order of the rows matters: each button lies on the page that the previous row opened,
    // starting from the main menu. Moving or dropping a row breaks this chain.
    const std::vector<Row> rows = {{"MainMenuPanel/NewMatch", "LoadMenuPanel"},
                                   {"LoadMenuPanel/Return", "MainMenuPanel"},
                                   {"MainMenuPanel/EditGameGround", "EditMenuPanel"},
                                   {"EditMenuPanel/Return", "MainMenuPanel"},
                                   {"MainMenuPanel/Settings", "SettingsPanel"},
                                   {"SettingsPanel/Return", "MainMenuPanel"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        const engine::Transform* button = bar->GetTransform()->Find(row.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetGameObject()->Layer(), engine::NameToLayer("Button"));
        // Invokes the event itself, past the touch handling and its debounce, so the presses can
        // follow each other one step apart.
        button->GetGameObject()->GetComponent<tower::MenuButton>()->onButtonDown.Invoke();
        w.Step();
        EXPECT_EQ(menu->ShownPanel(), row.shown);
    }
}

// A headset input handler and a right hand whose index fingertip and palm can touch buttons.
struct HandWorld : UiWorld {
    xr::ScriptedHeadset* script = nullptr;
    engine::Collider* fingertip = nullptr;
    engine::Collider* leftFingertip = nullptr;
    engine::Collider* palm = nullptr;

    HandWorld() {
        auto source = std::make_unique<xr::ScriptedHeadset>();
        // The raw pointer is taken before the move: the world receives the headset, and tests keep
        // script to set triggers and read vibrations. It is valid only as long as the headset
        // system lives.
        script = source.get();
        world.AddSystem<xr::Headset>(std::move(source));
        world.GetOrAddSystem<engine::PhysicsWorld>();
        world.CreateGameObject("Input")->AddComponent<tower::OculusInputHandler>();
        fingertip = Finger("CustomHandRight", "coll:b_r_index3", tower::InputHandler::ControllerType::Right);
        leftFingertip = Finger("CustomHandLeft", "coll_hands:b_l_index3", tower::InputHandler::ControllerType::Left);
        // Passing false leaves out the Fingertip component, so this collider belongs to a right
        // hand but must not count as a finger.
        palm = Finger("Palm", "coll:b_r_palm", tower::InputHandler::ControllerType::Right, false);
        Step();
    }

    // In front of the buttons' faces (at the origin, facing -z), as a finger coming to press.
    engine::Collider* Finger(const char* hand, const char* tip, tower::InputHandler::ControllerType controller,
                             bool isFingertip = true) {
        engine::GameObject* h = world.CreateGameObject(hand);
        h->AddComponent<tower::Interactor>()->m_controller = controller;
        engine::GameObject* t = world.CreateGameObject(tip, h->GetTransform());
        // A world position, set after parenting. With the radius of 0.008 below, the sphere ends
        // at z = -0.042, short of a button at the origin, so the touch comes from Poke and not
        // from where the finger rests.
        t->GetTransform()->SetPosition({0.0f, 0.0f, -0.05f});
        auto* collider = t->AddComponent<engine::SphereCollider>();
        collider->SetRadius(0.008f);
        collider->SetIsTrigger(true);
        if (isFingertip) {
            t->AddComponent<tower::Fingertip>()->hand =
                controller == tower::InputHandler::ControllerType::Left ? xr::Hand::Left : xr::Hand::Right;
        }
        return collider;
    }

    /// The finger comes in and goes out again, as the physics step tells both sides.
    void Poke(tower::InteractableButton* button, engine::Collider* finger) {
        button->OnTriggerEnter(finger);
        button->OnTriggerExit(finger);
        // The fingertip gets its own exit after the button has had its enter and exit. The palm
        // has no Fingertip and skips this.
        if (auto* tip = finger->GetComponent<tower::Fingertip>()) tip->OnTriggerExit(nullptr);
    }

    /// Steps to `seconds` of game time since the world began.
    void StepTo(double seconds) {
        while (world.GetTime().time + 1e-9 < seconds) Step();
    }
};

TEST(SettingsPage, AHandSlidesAVolumeKnobAndAFingertipPicksTheLanguage) {
    HandWorld w;
    engine::GameObject* bar = w.world.Instantiate("MenuBar");
    bar->GetComponent<tower::MenuBar>()->ShowSettingsPanel();
    w.Step(2);
    const engine::Transform* page = bar->GetTransform()->Find("SettingsPanel");
    ASSERT_NE(page, nullptr);
    auto* slider = page->Find("MusicVolume")->GetGameObject()->GetComponent<tower::VolumeSlider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->knob);
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f) << "the framework's default volume";

    // A hand with a grab volume, at the knob.
    engine::GameObject* hand = w.world.CreateGameObject("GrabbingHand");
    // The hand starts exactly on the knob, so the distance it moves later is the distance the knob
    // should move.
    hand->GetTransform()->SetPosition(slider->knob->GetTransform()->Position());
    // Kinematic, so forces and gravity leave the hand alone and it moves just where SetPosition
    // puts it.
    hand->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* volume = hand->AddComponent<engine::SphereCollider>();
    volume->SetRadius(0.02f);
    volume->SetIsTrigger(true);
    auto* interactor = hand->AddComponent<tower::Interactor>();
    interactor->m_controller = tower::InputHandler::ControllerType::Right;
    interactor->m_grabVolumes = {volume};
    interactor->m_gripTransform = hand->GetTransform();
    interactor->m_AttachTransform = hand->GetTransform();
    w.Step();
    // The overlap is reported before the grip closes: the knob has to be within reach of the hand
    // when the trigger value rises, or there is nothing to take.
    interactor->OnTriggerEnter(slider->knob->GetComponent<engine::Collider>());
    w.script->SetHandTrigger(xr::Hand::Right, 1.0f);
    w.Step(2);
    ASSERT_TRUE(slider->knob->isSelected) << "the grip takes the knob";
    // The slider's own x axis in world space, so the drag follows the slider whichever way the
    // menu faces.
    const engine::Vector3 along = slider->GetTransform()->TransformDirection({1.0f, 0.0f, 0.0f});
    const engine::Vector3 from = hand->GetTransform()->Position();
    for (int i = 1; i <= 10; ++i) {
        // Moves in ten small parts with a step after each, as a dragging hand would, and ends a
        // quarter of the slider's length from the start.
        hand->GetTransform()->SetPosition(from + along * (slider->length * 0.25f * static_cast<float>(i) / 10.0f));
        w.Step();
    }
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);
    EXPECT_NEAR(TelvarEngine::SoundManager::MusicVolume(w.world), 0.75f, 0.01f) << "applied while dragging";
    w.script->SetHandTrigger(xr::Hand::Right, 0.0f);
    w.Step(4);
    // The hand may leave only once the knob is no longer selected; moved away earlier, it would
    // still be dragging, and the check that the value stays would mean nothing.
    ASSERT_FALSE(slider->knob->isSelected);
    hand->GetTransform()->SetPosition(hand->GetTransform()->Position() + engine::Vector3{0.0f, 0.5f, 0.0f});
    w.Step(5);
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f) << "let go, it stays";
    const engine::Vector3 knobLocal = slider->knob->GetTransform()->LocalPosition();
    // The knob's local x is (value - 0.5) * length: the default 0.5 sits in the middle, and 0.75
    // lies a quarter of the length to the right.
    EXPECT_NEAR(knobLocal.x, slider->length * 0.25f, 0.005f);

    auto* chinese = page->Find("ChineseFlag")->GetGameObject()->GetComponent<tower::MenuButton>();
    ASSERT_NE(chinese, nullptr);
    w.StepSeconds(0.5f);
    // In front of the flag's face, where a poke comes from.
    w.fingertip->GetTransform()->SetPosition(chinese->GetTransform()->Position() - chinese->GetTransform()->Forward() * 0.03f);
    w.Step(3);
    w.Poke(chinese, w.fingertip);
    w.Step(2);
    using TelvarEngine::Localization::Language;
    EXPECT_EQ(TelvarEngine::Localization::VEKLocalization::CurrentLanguage(w.world), Language::Chinese);
    // One press has to reach three places: the running language, the stored choice and the marks
    // beside the flags, of which only the chosen one may be active.
    EXPECT_EQ(w.settings->GetString(tower::GameController::LanguageChoiceKey), "Chinese");
    EXPECT_TRUE(page->Find("ChineseFlagMark")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->Find("EnglishFlagMark")->GetGameObject()->ActiveSelf());
}

// Makes a button of either type that counts its presses. The TextMesh child is created first, so
// it exists by the time the button component is added. The handler keeps a reference to presses,
// so that variable must stay alive for as long as the button can be pressed.
template <class Button>
Button* MakeButton(engine::World& world, int& presses) {
    engine::GameObject* object = world.CreateGameObject("Button");
    engine::GameObject* label = world.CreateGameObject("Label", object->GetTransform());
    label->AddComponent<engine::TextMesh>();
    auto* button = object->AddComponent<Button>();
    button->onButtonDown.Add([&presses] { ++presses; });
    return button;
}

TEST(MenuButton, FingertipPressesAreDebouncedAndVibrateTheTouchingHand) {
    struct Row {
        const char* name;
        double second;  // seconds after the first touch
        int presses;
    };
    // The rows lie on both sides of the debounce time: a second touch after 0.2 s is swallowed,
    // one after 0.3125 s counts. 0.3125 is 5/16 and therefore exact in binary, which keeps
    // rounding out of the comparison.
    const std::vector<Row> rows = {{"0.2 s apart", 0.2, 1}, {"0.31 s apart", 0.3125, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HandWorld w;
        int presses = 0;
        auto* button = MakeButton<tower::MenuButton>(w.world, presses);
        w.StepTo(1.0);
        w.Poke(button, w.fingertip);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(w.script->LastVibration(xr::Hand::Right).amplitude, 0.5f);
        EXPECT_EQ(w.script->LastVibration(xr::Hand::Right).frequency, 1.0f);
        // StepTo takes time since the world began, not a duration, so the first touch at 1.0 has
        // to be added.
        w.StepTo(1.0 + row.second);
        w.Poke(button, w.fingertip);
        EXPECT_EQ(presses, row.presses);
        w.StepSeconds(0.2f);
        EXPECT_EQ(w.script->LastVibration(xr::Hand::Right).amplitude, 0.0f) << "switched off 0.1 s after a press";
    }
}

TEST(MenuButton, OnlyFingertipsOfAnEnabledUnhighlightedButtonPress) {
    HandWorld w;
    int presses = 0;
    auto* button = MakeButton<tower::MenuButton>(w.world, presses);
    w.StepTo(1.0);
    w.Poke(button, w.palm);
    EXPECT_EQ(presses, 0) << "the palm";
    // No time passes after the palm's poke, so this press also shows that a rejected touch does
    // not start the debounce.
    w.Poke(button, w.leftFingertip);
    EXPECT_EQ(presses, 1) << "the left index";
    EXPECT_EQ(w.script->LastVibration(xr::Hand::Left).amplitude, 0.5f);

    // Remembered before Highlight() moves the button, to check both the shift and the way back.
    const engine::Vector3 rest = button->GetTransform()->LocalPosition();
    button->Highlight();
    EXPECT_EQ(button->textMesh->color, button->HighlightColor);
    // Highlighting moves the button 0.01 along -z, the side the fingers come from.
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalPosition().z, rest.z - 0.01f);
    // Two seconds after the last accepted press the debounce is long over, so a refusal here can
    // come only from the highlight.
    w.StepTo(3.0);
    w.Poke(button, w.fingertip);
    EXPECT_EQ(presses, 1) << "highlighted, past the debounce time";

    // Switching the component off and on has to undo the highlight completely, both colour and
    // position, and not merely accept presses again.
    button->SetEnabled(false);
    button->SetEnabled(true);
    EXPECT_EQ(button->textMesh->color, button->OriginColor);
    EXPECT_FLOAT_EQ(button->GetTransform()->LocalPosition().z, rest.z);
    w.StepTo(3.2);  // shown again where no finger was, and re-armed since the last poke
    w.Poke(button, w.fingertip);
    EXPECT_EQ(presses, 2) << "disable and enable make it touchable again";
}

TEST(SelectionButton, DebouncedFingertipPressWithoutHoverState) {
    HandWorld w;
    int presses = 0;
    auto* button = MakeButton<tower::SelectionButton>(w.world, presses);
    w.StepTo(1.0);
    // The palm goes first and the fingertip follows without a step between them: the palm must
    // neither count nor hold back the real press.
    w.Poke(button, w.palm);
    w.Poke(button, w.fingertip);
    w.StepTo(1.2);
    w.Poke(button, w.fingertip);
    EXPECT_EQ(presses, 1);
    // This is 0.3125 s after the accepted press but only 0.1125 s after the ignored one at 1.2.
    // That it counts shows that an ignored poke does not restart the debounce. It also comes from
    // the other hand.
    w.StepTo(1.3125);
    w.Poke(button, w.leftFingertip);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(w.script->LastVibration(xr::Hand::Left).amplitude, 0.0f) << "no vibration";
}

TEST(VrGazeClicker, DwellOfActivationTimeActsOnceAndLookingAwayResets) {
    struct Row {
        const char* name;
        float dwell;  // seconds looked at before looking away
        int actions;
    };
    // Activation takes 3 s of looking. Six seconds would be enough for two actions if the timer
    // started over, so a single one shows that the target has to be left and entered again.
    const std::vector<Row> rows = {{"2.9 s", 2.9f, 0}, {"3 s", 3.0f, 1}, {"6 s, one action per entry", 6.0f, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld w;
        auto* gaze = w.world.CreateGameObject("Target")->AddComponent<tower::VrGazeClicker>();
        int actions = 0;
        gaze->onAction.Add([&actions] { ++actions; });
        w.Step();
        gaze->OnPointerEnter({});
        w.StepSeconds(row.dwell);
        gaze->OnPointerExit({});
        // Longer than the activation time on purpose: a timer that merely paused or ran on after
        // the exit would act here, most clearly in the 2.9 s row, which lacks just 0.1 s.
        w.StepSeconds(5.0f);
        EXPECT_EQ(actions, row.actions);
    }
    UiWorld w;
    auto* gaze = w.world.CreateGameObject("Target")->AddComponent<tower::VrGazeClicker>();
    int actions = 0;
    gaze->onAction.Add([&actions] { ++actions; });
    // A click needs no OnPointerEnter and no step before it.
    gaze->OnPointerClick({});
    EXPECT_EQ(actions, 1) << "a click acts at once";
    EXPECT_EQ(gaze->timer, -1.0f);
}

// A level page of 4 slots over 10 loaded levels with pictures (level 6 without one).
struct LevelWorld : UiWorld {
    tower::LoadMenuPresenter* page = nullptr;
    engine::UIText* count = nullptr;
    engine::UIText* status = nullptr;
    std::vector<engine::GameObject*> signs;

    LevelWorld() {
        const engine::World::ConstructionScope scope(world);
        engine::GameObject* services = world.CreateGameObject("Services");
        auto* rounds = services->AddComponent<tower::GameRoundMgr>();
        // gameRounds is an optional. Without a value the list has not arrived yet; emplace() makes
        // it an empty list that the loop can fill.
        rounds->gameRounds.emplace();
        for (int i = 0; i < 10; ++i) {
            tower::GameRound round;
            round.round_id = 100 + i;
            rounds->gameRounds->push_back(round);
            // textureCache runs parallel to gameRounds, so level 6 gets a null entry rather than
            // none, which would shift the pictures after it. The red channel of each picture holds
            // its level index, which PictureLevel reads back.
            rounds->textureCache.push_back(
                i == 6 ? nullptr
                       : std::make_shared<engine::Picture>(2, 2, engine::Color32{static_cast<std::uint8_t>(i), 0, 0, 255}));
        }
        services->AddComponent<tower::LevelMgr>();
        engine::GameObject* menu = world.CreateGameObject("LoadMenu");
        page = menu->AddComponent<tower::LoadMenuPresenter>();
        count = menu->AddComponent<engine::UIText>();
        page->selectedCount = count;
        status = world.CreateGameObject("Status", menu->GetTransform())->AddComponent<engine::UIText>();
        page->downloadStatus = status;
        // Slot i uses pages[i] for its picture and selectSigns[i] for its mark, so both lists must
        // grow together and in the same order.
        for (int i = 0; i < 4; ++i) {
            page->pages.push_back(engine::Material::Create(engine::Color::white()));
            signs.push_back(world.CreateGameObject("Sign", menu->GetTransform()));
            page->selectSigns.push_back(signs.back());
        }
    }

    std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (const engine::GameObject* s : signs) out.push_back(s->ActiveSelf());
        return out;
    }
    // Returns the level whose picture the slot shows, taken from the red channel of one pixel, or
    // -1 when the slot has no texture. It tells what is displayed, not which level the slot stands
    // for: the two differ when a picture is missing.
    int PictureLevel(int slot) const {
        const auto& texture = page->pages[static_cast<size_t>(slot)]->mainTexture;
        return texture ? texture->GetPicture().GetPixel(0, 0).r : -1;
    }
};

TEST(LoadMenuPresenter, PagesToAPartlyFilledLastPageAndKeepsMarksAtTheEnds) {
    LevelWorld w;
    w.Step();
    EXPECT_EQ(w.PictureLevel(0), 0);
    EXPECT_EQ(w.PictureLevel(3), 3);
    // The argument is a slot of the visible page, and the level is StartLevel() plus that slot.
    // Slot 1 is level 1 here, while slot 3 on the next page is 4 + 3 = level 7.
    w.page->OnRoundSelected(1);
    EXPECT_EQ(w.Marks(), (std::vector<bool>{false, true, false, false}));

    // Capturing starts before the first page turn, because both messages checked below are logged
    // while paging.
    engine::LogCapture log;
    w.page->LoadNextLevels();
    EXPECT_EQ(w.page->StartLevel(), 4);
    EXPECT_EQ(w.PictureLevel(0), 4);
    EXPECT_EQ(w.PictureLevel(2), 2) << "level 6 has no picture: the slot keeps its last one";
    EXPECT_TRUE(log.Contains("There is no texture for game round #6"));
    // Marks follow levels, not slots: level 1 is still selected but lies on the other page, so no
    // sign is lit here.
    EXPECT_EQ(w.Marks(), (std::vector<bool>(4, false)));
    w.page->OnRoundSelected(3);  // level 7

    w.page->LoadNextLevels();  // levels 8 and 9, two empty slots: no level is out of reach
    EXPECT_EQ(w.page->StartLevel(), 8);
    EXPECT_EQ(w.PictureLevel(0), 8);
    EXPECT_EQ(w.PictureLevel(1), 9);
    EXPECT_EQ(w.PictureLevel(2), -1) << "an empty slot shows no picture";
    // Slot 2 would be 8 + 2 = level 10, but the levels end at 9, so the selection must stay {1,
    // 7}.
    w.page->OnRoundSelected(2);  // nothing there
    EXPECT_EQ(w.page->selectedIndexes, (std::vector<int>{1, 7}));
    w.page->LoadNextLevels();  // past the last level: the page stays
    EXPECT_TRUE(log.Contains("LoadNextLevels(): No enough levels! startLevel=12, endIndex=16, totalLevels=10"));
    EXPECT_EQ(w.page->StartLevel(), 8);

    w.page->LoadPrevLevels();
    // Back on levels 4 to 7, the selected level 7 is in slot 3.
    EXPECT_EQ(w.Marks(), (std::vector<bool>{false, false, false, true}));
    w.page->LoadPrevLevels();
    w.page->LoadPrevLevels();  // clamps at the first page
    EXPECT_EQ(w.page->StartLevel(), 0);
    EXPECT_EQ(w.PictureLevel(0), 0);
    EXPECT_EQ(w.Marks(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(w.page->selectedIndexes, (std::vector<int>{1, 7}));
}

TEST(LoadMenuPresenter, TheLevelListAndPicturesThatArriveLateAreShownWheneverTheyCome) {
    LevelWorld w;
    auto* rounds = tower::GameRoundMgr::Instance(w.world);
    // Both lists are taken out of the service and handed back piece by piece below, to play the
    // part of answers that come late.
    auto list = std::move(*rounds->gameRounds);
    auto pictures = std::move(rounds->textureCache);
    rounds->gameRounds.reset();
    rounds->textureCache.clear();
    w.Step();
    EXPECT_EQ(w.PictureLevel(0), -1) << "nothing to show yet";

    // Cut to six levels, so the second page holds levels 4 and 5 and has two empty slots for the
    // later part of the test.
    list.resize(6);  // the list comes first, the pictures after it
    // Copied rather than moved, because list.front() is needed again further down.
    rounds->gameRounds = list;
    // Null entries mean that the levels are known but their pictures are still on the way, so the
    // slot must stay bare without failing.
    rounds->textureCache.assign(6, nullptr);
    w.Step();
    EXPECT_EQ(w.PictureLevel(0), -1);
    for (int i = 0; i < 6; ++i) rounds->textureCache[static_cast<size_t>(i)] = pictures[static_cast<size_t>(i)];
    w.Step();
    EXPECT_EQ(w.PictureLevel(0), 0);
    EXPECT_EQ(w.PictureLevel(3), 3);

    w.page->LoadNextLevels();
    EXPECT_EQ(w.PictureLevel(0), 4);
    // Slot 2 would be level 6, which does not exist yet with six levels.
    EXPECT_EQ(w.PictureLevel(2), -1);
    // A level recorded since: it joins the partly filled last page as soon as it is in.
    rounds->gameRounds->push_back(list.front());
    // The new level has index 6, but pictures[6] is the null one from LevelWorld, so it borrows
    // pictures[7]. That is why slot 2 shows 7 below while selecting it yields 6.
    rounds->textureCache.push_back(pictures[7]);
    w.Step();
    EXPECT_EQ(w.PictureLevel(2), 7);
    w.page->OnRoundSelected(2);
    EXPECT_EQ(w.page->selectedIndexes, (std::vector<int>{6}));
}

TEST(LoadMenuPresenter, ShowsHowManyPicturesHaveArrivedUntilAllHave) {
    LevelWorld w;
    w.Step();
    // The null picture of level 6 counts as not arrived, hence 9 of 10. Once it is filled in, the
    // text must vanish instead of reading 10/10.
    EXPECT_EQ(w.status->text, "9/10");
    auto* rounds = tower::GameRoundMgr::Instance(w.world);
    rounds->textureCache[6] = std::make_shared<engine::Picture>(2, 2, engine::Color32{6, 0, 0, 255});
    w.Step();
    EXPECT_EQ(w.status->text, "");
}

TEST(LoadMenuPresenter, SelectsAtMostCountLevelsInSelectionOrderAndForgetsOnEnable) {
    LevelWorld w;
    w.Step();
    // On the first page slots and levels coincide. They are picked out of order so that a sorted
    // selectedIndexes would be noticed: it has to keep the order 2, 0, 3, 1.
    for (const int slot : {2, 0, 3, 1}) w.page->OnRoundSelected(slot);
    w.page->LoadNextLevels();
    w.page->OnRoundSelected(0);  // level 4: the fifth
    EXPECT_EQ(w.count->text, "5/5");
    w.page->OnRoundSelected(1);  // a sixth is ignored
    EXPECT_EQ(w.page->selectedIndexes, (std::vector<int>{2, 0, 3, 1, 4}));
    EXPECT_EQ(w.Marks(), (std::vector<bool>{true, false, false, false}));

    w.page->LoadPrevLevels();
    // Selecting a selected level again removes it and closes the gap: {2, 0, 3, 1, 4} becomes {2,
    // 3, 1, 4}. That frees one of the five places, which level 5 then takes at the end.
    w.page->OnRoundSelected(0);  // deselect level 0
    w.page->LoadNextLevels();
    w.page->OnRoundSelected(1);  // level 5 takes its place at the end
    EXPECT_EQ(w.page->selectedIndexes, (std::vector<int>{2, 3, 1, 4, 5}));
    EXPECT_EQ(w.count->text, "5/5");
    w.page->OnRoundSelected(3);  // level 7, again beyond the limit
    EXPECT_EQ(w.page->selectedIndexes.size(), 5u);

    // Switching the object off and on stands for closing and reopening the menu, which must clear
    // the list, the counter and the marks together.
    w.page->GetGameObject()->SetActive(false);
    w.page->GetGameObject()->SetActive(true);
    EXPECT_TRUE(w.page->selectedIndexes.empty());
    EXPECT_EQ(w.count->text, "0/5");
    EXPECT_EQ(w.Marks(), (std::vector<bool>(4, false)));
}

// Text fields for a presenter, as pointers for reading and as refs for handing over, both in row
// order. They begin as "old" so that a row nobody touched can be told from one that was cleared.
// The objects belong to the world, so Rows must not be used after it.
struct Rows {
    std::vector<engine::UIText*> texts;
    std::vector<engine::Ref<engine::UIText>> refs;
    Rows(engine::World& world, int n) {
        for (int i = 0; i < n; ++i) {
            texts.push_back(world.CreateGameObject("Row")->AddComponent<engine::UIText>("old"));
            refs.push_back(texts.back());
        }
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const engine::UIText* t : texts) out.push_back(t->text);
        return out;
    }
};

TEST(LeaderBoardPresenter, FillsTenRowsInArrivalOrderAndNamesReplaceIdsAsAccountsArrive) {
    UiWorld w;
    auto* board = w.world.CreateGameObject("Board")->AddComponent<tower::LeaderBoardPresenter>();
    board->SetEnabled(false);  // fed by hand here; the backend flow is in the screens render test
    // Twelve rows meet fifteen records: the first ten records fill ten rows, the two rows beyond
    // them are cleared from "old" to empty, and the last five records are not shown.
    Rows ids(w.world, 12), scores(w.world, 12);
    board->_idFields = ids.refs;
    board->_scoreFields = scores.refs;
    std::vector<tower::Statistic> records;
    // The second value is the account id and the last one the score, so row 9 shows id 49 and 1000
    // - 90 = 910.
    for (int i = 0; i < 15; ++i) records.push_back({0, 40 + i, 0, 1000 - 10 * i});
    records[2].account_id = 40;  // an account twice in the list gets its name in both rows

    board->OnGetTopStatistics(nullptr);
    EXPECT_EQ(ids.Shown()[0], "old") << "no answer changes nothing";
    board->OnGetTopStatistics(&records);
    EXPECT_EQ(ids.Shown(), (std::vector<std::string>{"40", "41", "40", "43", "44", "45", "46", "47", "48", "49", "", ""}));
    EXPECT_EQ(scores.Shown()[9], "910");
    EXPECT_EQ(scores.Shown()[10], "");

    // Names arrive in another order than the rows and are matched by id: 44 changes row 4, and 40
    // changes rows 0 and 2.
    board->OnGetAccount({44, "Mei"});
    board->OnGetAccount({40, "Ann"});
    // Id 52 belongs to record 12, beyond the ten shown, so this answer must leave the rows alone.
    board->OnGetAccount({52, "Nobody shown"});
    EXPECT_EQ(ids.Shown(), (std::vector<std::string>{"Ann", "41", "Ann", "43", "Mei", "45", "46", "47", "48", "49", "", ""}));
}

TEST(UserProfilePresenter, MedalsAreWholeTenThousandsOfTotalPoints) {
    struct Row {
        int points;
        std::string medals;
    };
    // Medals are points divided by 10000 and rounded down: 9999 gives 0, 10000 gives 1 and 20000
    // gives 2.
    const std::vector<Row> rows = {{20000, "2"}, {9999, "0"}, {10000, "1"}, {0, "0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.points);
        UiWorld w;
        auto* profile = w.world.CreateGameObject("Profile")->AddComponent<tower::UserProfilePresenter>();
        profile->SetEnabled(false);
        Rows names(w.world, 2), scores(w.world, 2), medals(w.world, 2);
        profile->_idFields = names.refs;
        profile->_scoreFields = scores.refs;
        profile->_medalFields = medals.refs;
        // An account's place in accountIds picks the row to fill. The first record of the answer
        // is for account 9 at index 1, so row 1 changes; the second record, for account 5, is not
        // used, and row 0 keeps "old". Index 2 has no text field at all.
        profile->accountIds = {5, 9, 5};
        const std::vector<tower::Statistic> answer = {{1, 9, 0, row.points}, {2, 5, 0, 77}};
        profile->OnGetStatistic(&answer);
        EXPECT_EQ(scores.Shown(), (std::vector<std::string>{"old", std::to_string(row.points)}));
        EXPECT_EQ(medals.Shown(), (std::vector<std::string>{"old", row.medals}));
        const std::vector<tower::Statistic> empty;
        profile->OnGetStatistic(&empty);
        profile->OnGetStatistic(nullptr);
        // Account 99 is not in accountIds. Its 50000 points would show as 5 medals if the answer
        // were put in a row anyway; like the empty and the null answer before it, it must change
        // nothing.
        const std::vector<tower::Statistic> stranger = {{3, 99, 0, 50000}};
        profile->OnGetStatistic(&stranger);
        EXPECT_EQ(medals.Shown(), (std::vector<std::string>{"old", row.medals}));
    }
}

}  // namespace
}  // namespace ui_test
