/*
 * Checks how the headset and desktop input handlers turn raw buttons, sticks, triggers and keys
 * into game input. Each test sets the scripted state, steps a frame and then asks the handler,
 * because held and just-pressed answers depend on the frames that have run. The headset tests
 * share InteractionWorld, while the desktop test builds a world for each case so that it can leave
 * the headset out.
 */
#include <gtest/gtest.h>

#include "InteractionWorld.h"
#include "interaction/DesktopInputHandler.h"
#include "platform/engine/input/Input.h"

using namespace tower;
using tower::testing::Frame;
using tower::testing::InteractionWorld;
using Type = InputHandler::ControllerType;

TEST(OculusInputHandler, MenuKeyIsHeldBackKeyIsPressed) {
    InteractionWorld w;
    int raised = 0;
    w.input->onMenuKeyDown.Add([&] { ++raised; });
    w.script->SetButton(xr::Hand::Right, xr::Button::Start, true);
    std::vector<bool> menu;
    std::vector<bool> back;
    // Start stays down for all three frames. The menu key reads as held in each of them and raises
    // its event each time, giving 3, while the back key is true only in the first.
    for (int frame = 0; frame < 3; ++frame) {
        w.world.Step(Frame);
        menu.push_back(w.input->IsMenuKeyDown());
        back.push_back(w.input->IsBackKeyDown());
    }
    EXPECT_EQ(menu, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(back, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(raised, 3);
    w.script->SetButton(xr::Hand::Right, xr::Button::Start, false);
    w.world.Step(Frame);
    EXPECT_FALSE(w.input->IsMenuKeyDown());
    EXPECT_EQ(raised, 3) << "not raised while the key is up";
    EXPECT_EQ(InputHandler::Instance(w.world), w.input);
}

// The two hands get different values for every input, so an answer taken from the wrong hand
// cannot pass by chance.
TEST(OculusInputHandler, HandArgumentsIncludingAnUnknownValue) {
    InteractionWorld w;
    w.script->SetControllerVelocity(xr::Hand::Left, engine::Vector3{1, 0, 0});
    w.script->SetControllerVelocity(xr::Hand::Right, engine::Vector3{0, 2, 0});
    w.script->SetThumbstick(xr::Hand::Left, {0.1f, 0.2f});
    w.script->SetThumbstick(xr::Hand::Right, {-0.3f, 0.4f});
    w.script->SetIndexTrigger(xr::Hand::Left, 0.25f);
    w.script->SetIndexTrigger(xr::Hand::Right, 0.75f);
    w.script->SetHandTrigger(xr::Hand::Left, 0.4f);
    w.script->SetHandTrigger(xr::Hand::Right, 0.9f);
    w.world.Step(Frame);

    struct Case {
        const char* name;
        Type hand;
        engine::Vector3 velocity;
        engine::Vector2 stick;
        float index;
        float grip;
        Interactor* interactor;
    };
    // The last row fixes what an out-of-range hand gives, and it differs by method: velocity and
    // interactor fall back to the right hand, while the stick and both triggers read zero.
    const Case cases[] = {
        {"left", Type::Left, {1, 0, 0}, {0.1f, 0.2f}, 0.25f, 0.4f, w.left},
        {"right", Type::Right, {0, 2, 0}, {-0.3f, 0.4f}, 0.75f, 0.9f, w.right},
        {"unknown value 2", static_cast<Type>(2), {0, 2, 0}, {0, 0}, 0.0f, 0.0f, w.right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w.input->GetControllerVelocity(c.hand), c.velocity);
        EXPECT_EQ(w.input->GetThumbstickValue(c.hand), c.stick);
        EXPECT_FLOAT_EQ(w.input->GetIndexTriggerValue(c.hand), c.index);
        EXPECT_FLOAT_EQ(w.input->GetHandTriggerValue(c.hand), c.grip);
        EXPECT_EQ(w.input->GetInteractor(c.hand), c.interactor);
    }

    // The unknown hand goes first, while the right controller is still at zero. Falling back to
    // the right hand, as the velocity does, would show up here as 0.5.
    w.input->SetContollerVibration(1.0f, 0.5f, static_cast<Type>(2));
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Right).amplitude, 0.0f) << "an unknown hand vibrates nothing";
    w.input->SetContollerVibration(1.0f, 0.5f, Type::Left);
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Left).amplitude, 0.5f);
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Right).amplitude, 0.0f);
}

// The button is pressed on the left controller and the stick pushed on the right one, yet asking
// for either hand must give the same answers.
TEST(OculusInputHandler, FaceButtonAndStickDirectionsIgnoreTheHand) {
    InteractionWorld w;
    w.script->SetButton(xr::Hand::Left, xr::Button::One, true);
    w.script->SetThumbstick(xr::Hand::Right, {0.0f, 0.9f});
    w.world.Step(Frame);
    for (const Type hand : {Type::Left, Type::Right}) {
        SCOPED_TRACE(static_cast<int>(hand));
        EXPECT_TRUE(w.input->GetAButtonDown(hand));
        EXPECT_TRUE(w.input->GetActivateButtonDown(hand));
        EXPECT_TRUE(w.input->GetUpKeyDown(hand));
        EXPECT_FALSE(w.input->GetDownKeyDown(hand));
    }
    EXPECT_TRUE(w.input->IsChangeLevelKeyDown());
    EXPECT_FALSE(w.input->IsQuitKeyDown());
    // Release is seen as a change between frames, so the button has to be down in one step and up
    // in the next. It is read through the right hand although the left one was pressed.
    w.script->SetButton(xr::Hand::Left, xr::Button::One, false);
    w.world.Step(Frame);
    EXPECT_TRUE(w.input->GetActivateButtonUp(Type::Right));
    EXPECT_FALSE(w.input->GetAButtonDown(Type::Right));
}

TEST(DesktopInputHandler, EscapeOrTheStartButtonIsTheMenuKey) {
    struct Case {
        const char* name;
        bool headset;
        bool escape;
        bool start;
        bool menu;
    };
    const Case cases[] = {
        {"no headset, Escape", false, true, false, true},
        {"no headset, nothing", false, false, false, false},
        {"headset start button", true, false, true, true},
        {"headset, Escape", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        auto* keyboard = world.AddSystem<engine::Input>();
        // Stays null in the rows without a headset. No Headset system is added then, and the
        // handler has to work from the keyboard alone.
        xr::ScriptedHeadset* script = nullptr;
        if (c.headset) {
            auto source = std::make_unique<xr::ScriptedHeadset>();
            // The plain pointer is taken before the move, since the world's headset owns the
            // source from then on and `source` is empty.
            script = source.get();
            world.AddSystem<xr::Headset>(std::move(source));
        }
        auto* handler = world.CreateGameObject("Input")->AddComponent<DesktopInputHandler>();
        int raised = 0;
        handler->onMenuKeyDown.Add([&] { ++raised; });
        // Set before the first step, so that step is the frame of the press and the one after it
        // sees the key merely held.
        if (c.escape) keyboard->PressKey(engine::KeyCode::Escape);
        if (script) script->SetButton(xr::Hand::Left, xr::Button::Start, c.start);
        world.Step(Frame);
        EXPECT_EQ(handler->IsMenuKeyDown(), c.menu);
        EXPECT_EQ(handler->IsBackKeyDown(), c.menu) << "pressed this frame";
        world.Step(Frame);
        EXPECT_EQ(handler->IsMenuKeyDown(), c.menu) << "held";
        EXPECT_FALSE(handler->IsBackKeyDown());
        // Both frames raise the event while the key is held, which makes 2. The back key was true
        // in the first frame only.
        EXPECT_EQ(raised, c.menu ? 2 : 0);
        EXPECT_EQ(InputHandler::Instance(world), handler);
    }
}
