/*
 * Feeds scripted key and mouse presses into the engine input, steps the world so the input manager
 * turns them into touch events, and compares what the listeners heard. Presses have to be queued
 * before the step that should see them. The tests cover which direction wins when several keys are
 * pressed, blocking between the end and the start of a game, and how listeners are added and
 * removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestWorld.h"
#include "framework/InputManager.h"

using TelvarEngine::InputManager;
using telvar_test::FrameworkWorld;

namespace {

// Keeps the events in the order they were raised, so a test can check that the touch comes before
// its direction. The callbacks hold this object's address, so it must stay alive and in place
// while the world is stepped.
struct Heard {
    std::vector<std::string> events;

    void Listen(engine::World& world) {
        InputManager::OnTouchScreen(world).Add(this, "Touch", [this] { events.push_back("touch"); });
        InputManager::OnTouchLeft(world).Add(this, "Left", [this] { events.push_back("left"); });
        InputManager::OnTouchRight(world).Add(this, "Right", [this] { events.push_back("right"); });
        InputManager::OnTouchUp(world).Add(this, "Up", [this] { events.push_back("up"); });
        InputManager::OnTouchDown(world).Add(this, "Down", [this] { events.push_back("down"); });
    }
};

using Key = engine::KeyCode;

}  // namespace

TEST(InputManager, OneDirectionAFrameEachRaisedWithATouch) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool click;
        std::vector<std::string> expected;
    };
    // The rows fix a priority in which left beats up, right beats up and down, and up beats down,
    // whatever the order of pressing. A direction brings one touch and a click brings another, so
    // click plus right gives touch, touch, right.
    const Case cases[] = {
        {"left alone", {Key::LeftArrow}, false, {"touch", "left"}},
        {"down alone", {Key::DownArrow}, false, {"touch", "down"}},
        {"left and up: left wins", {Key::UpArrow, Key::LeftArrow}, false, {"touch", "left"}},
        {"up and down: up wins", {Key::DownArrow, Key::UpArrow}, false, {"touch", "up"}},
        {"right before up and down", {Key::DownArrow, Key::UpArrow, Key::RightArrow}, false, {"touch", "right"}},
        {"click and right: two touches", {Key::RightArrow}, true, {"touch", "touch", "right"}},
        {"click alone", {}, true, {"touch"}},
        {"other keys raise nothing", {Key::Space, Key::A}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkWorld f("input");
        Heard heard;
        heard.Listen(f.world);
        // The keys are never released, which is what makes the second step below a test of held
        // keys.
        for (const Key key : c.keys) f.input->PressKey(key);
        if (c.click) f.input->PressMouseButton(engine::MouseButton::Left);
        f.world.Step(0.02f);
        EXPECT_EQ(heard.events, c.expected);
        // Held keys are not pressed again in the next frame.
        heard.events.clear();
        f.world.Step(0.02f);
        EXPECT_TRUE(heard.events.empty());
    }
}

TEST(InputManager, BlockedInputRaisesNothingUntilTheGameStarts) {
    FrameworkWorld f("input-block");
    Heard heard;
    heard.Listen(f.world);
    InputManager* manager = InputManager::Instance(f.world);
    // Called directly in place of a real game end; it raises the block flag checked next.
    manager->OnGameEnded();
    EXPECT_TRUE(manager->BLOCK_INPUT);
    f.Tap({Key::LeftArrow});
    f.input->PressMouseButton(engine::MouseButton::Left);
    f.input->ReleaseMouseButton(engine::MouseButton::Left);
    f.world.Step(0.02f);
    EXPECT_TRUE(heard.events.empty());

    // Input from the blocked frame is dropped and not saved up: after unblocking, the list holds
    // the new right tap and no trace of the earlier left tap or click.
    manager->OnGameStarted();
    f.Tap({Key::RightArrow});
    f.world.Step(0.02f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"touch", "right"}));
}

TEST(InputManager, ADirectionWithoutListenersStillCountsAsATouchAndListenersCanLeave) {
    FrameworkWorld f("input-unsubscribe");
    int touches = 0;
    int lefts = 0;
    // The counter's address serves as the listener's owner, which together with the name
    // identifies the entry.
    InputManager::OnTouchScreen(f.world).Add(&touches, "Touch", [&] { ++touches; });
    f.Tap({Key::UpArrow});
    f.world.Step(0.02f);
    EXPECT_EQ(touches, 1);

    InputManager::OnTouchLeft(f.world).Add(&lefts, "Left", [&] { ++lefts; });
    // A repeated owner and name adds no second entry even though the lambda is a new object, so
    // one tap raises the count to 1 and not 2.
    InputManager::OnTouchLeft(f.world).Add(&lefts, "Left", [&] { ++lefts; });  // same pair: once
    f.Tap({Key::LeftArrow});
    f.world.Step(0.02f);
    EXPECT_EQ(lefts, 1);
    InputManager::OnTouchLeft(f.world).Remove(&lefts, "Left");
    f.Tap({Key::LeftArrow});
    f.world.Step(0.02f);
    EXPECT_EQ(lefts, 1);
    // One touch each for the up tap and the two left taps. The last one counts although the left
    // listener was already gone.
    EXPECT_EQ(touches, 3);

    InputManager::SetMobileInputType(f.world, InputManager::MobileInput::SWIP);
    EXPECT_EQ(InputManager::Instance(f.world)->mobileInput, InputManager::MobileInput::SWIP);
}
