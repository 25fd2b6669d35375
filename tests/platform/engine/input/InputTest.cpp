/*
 * Checks that fed input becomes visible frame by frame: a test feeds events into the Input system,
 * steps the world, and then reads the state that the step published. The keyboard, mouse, touch
 * and focus tests feed Input directly, while the scripted one lets ScriptedInput do it at set
 * times. The last test goes on from the pointer position to a ray through the main camera. The
 * order of feeding, stepping and reading matters throughout, since an event fed after a step
 * belongs to the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenRay.h"

namespace engine {
namespace {

// One frame: what is fed before it, then what the frame should see.
struct Frame {
    // Runs before the step; the three flags below are what the Space key has to show after it.
    std::function<void(Input&)> feed;
    bool held;
    bool down;
    bool up;
};

TEST(Input, KeysAreDownAndUpForExactlyOneFrame) {
    auto press = [](Input& i) { i.PressKey(KeyCode::Space); };
    auto release = [](Input& i) { i.ReleaseKey(KeyCode::Space); };
    auto nothing = [](Input&) {};
    // Both events fall between two steps, so the key is never seen as held, yet the frame still
    // reports down and up together. A quick tap would otherwise be lost.
    auto tap = [](Input& i) {
        i.PressKey(KeyCode::Space);
        i.ReleaseKey(KeyCode::Space);
    };
    struct Case { const char* name; std::vector<Frame> frames; };
    const Case cases[] = {
        {"press, hold, release", {{press, true, true, false}, {nothing, true, false, false}, {release, false, false, true},
                                  {nothing, false, false, false}}},
        {"repeated press while held is not a new press", {{press, true, true, false}, {press, true, false, false}}},
        {"release without press is nothing", {{release, false, false, false}}},
        {"tap inside one frame", {{tap, false, true, true}, {nothing, false, false, false}}},
        {"focus lost releases", {{press, true, true, false}, {[](Input& i) { i.ReleaseAll(); }, false, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so a key left held by one case cannot leak into the next.
        World world;
        auto* input = world.AddSystem<Input>();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Adds the frame's index to a failure message, next to the case's name.
            SCOPED_TRACE(f);
            c.frames[f].feed(*input);
            world.Step(1.0f / 60.0f);
            EXPECT_EQ(input->GetKey(KeyCode::Space), c.frames[f].held);
            EXPECT_EQ(input->GetKeyDown(KeyCode::Space), c.frames[f].down);
            EXPECT_EQ(input->GetKeyUp(KeyCode::Space), c.frames[f].up);
            EXPECT_FALSE(input->GetKey(KeyCode::A)) << "other keys untouched";
        }
    }
}

TEST(Input, MouseButtonsPositionScrollAndTouches) {
    World world;
    auto* input = world.AddSystem<Input>();
    input->MoveMouse({10, 20});
    input->PressMouseButton(MouseButton::Right);
    input->Scroll({0, 1});
    // Scrolling adds up within a frame, 1 + 2 = 3, and starts from zero again in the next one.
    input->Scroll({0, 2});
    // The 7 identifies the finger in later calls, while GetTouch takes an index from 0 to
    // TouchCount() - 1.
    input->BeginTouch(7, {5, 5});
    world.Step(0.016f);
    EXPECT_EQ(input->MousePosition(), Vector2(10, 20));
    EXPECT_TRUE(input->GetMouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(input->GetMouseButton(MouseButton::Left));
    EXPECT_EQ(input->MouseScrollDelta(), Vector2(0, 3));
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);

    input->MoveMouse({15, 18});
    input->MoveTouch(7, {9, 6});
    world.Step(0.016f);
    // Movement since the previous frame: (15, 18) - (10, 20) = (5, -2). The touch likewise moves
    // by (9, 6) - (5, 5) = (4, 1).
    EXPECT_EQ(input->MouseDelta(), Vector2(5, -2));
    EXPECT_TRUE(input->GetMouseButton(MouseButton::Right));
    EXPECT_FALSE(input->GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(input->MouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input->GetTouch(0).deltaPosition, Vector2(4, 1));

    input->EndTouch(7);
    world.Step(0.016f);
    // An ended touch stays listed for one frame so that its end can be read, and is gone after the
    // next step.
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    world.Step(0.016f);
    EXPECT_EQ(input->TouchCount(), 0);
    EXPECT_EQ(input->MouseDelta(), Vector2(0, 0));
}

TEST(Input, AJumpOfTheCursorIsNoMovementAndCaptureIsTheWindowsToGrant) {
    World world;
    auto* input = world.AddSystem<Input>();
    struct Case {
        const char* name;
        std::function<void(Input&)> feed;
        Vector2 delta;
    };
    // The cases share one world and have to run in this order, as each starts from the cursor
    // position the previous one left.
    const Case cases[] = {
        {"first warp from nowhere", [](Input& i) { i.WarpMouse({640, 360}); }, {0, 0}},
        {"a move", [](Input& i) { i.MoveMouse({650, 350}); }, {10, -10}},
        {"move, jump, move", [](Input& i) {
             i.MoveMouse({655, 350});
             i.WarpMouse({100, 100});
             // The moves before and after the jump both count, (5, 0) + (3, 1) = (8, 1), while the
             // jump from (655, 350) to (100, 100) adds nothing.
             i.MoveMouse({103, 101});
         }, {8, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.feed(*input);
        world.Step(0.016f);
        EXPECT_EQ(input->MouseDelta(), c.delta);
    }
    EXPECT_EQ(input->MousePosition(), Vector2(103, 101));

    // Without a window, asking is enough; once a window reports, its word counts.
    EXPECT_TRUE(input->HasFocus());
    EXPECT_FALSE(input->IsCursorCaptured());
    input->SetCursorCaptureWanted(true);
    // No step is needed here: the wish counts at once, unlike the window's reports below.
    EXPECT_TRUE(input->IsCursorCaptured());
    input->SetCursorCaptured(false);
    input->SetFocus(false);
    EXPECT_TRUE(input->IsCursorCaptured()) << "reports land with the next frame";
    world.Step(0.016f);
    EXPECT_FALSE(input->IsCursorCaptured());
    EXPECT_FALSE(input->HasFocus());
    input->SetFocus(true);
    input->SetCursorCaptured(true);
    world.Step(0.016f);
    EXPECT_TRUE(input->IsCursorCaptured());
    EXPECT_TRUE(input->HasFocus());
}

TEST(ScriptedInput, ActionsLandInTheFrameTheirTimeComes) {
    World world;
    auto* input = world.AddSystem<Input>();
    auto* script = world.AddSystem<ScriptedInput>(*input);
    script->TapKey(0.1, KeyCode::Return, 0.05);
    script->Click(0.2, {30, 40});
    struct Row { double time; bool keyDown; bool keyHeld; bool keyUp; bool clickDown; bool clickUp; };
    std::vector<Row> seen;
    // 30 frames of 0.01 s reach 0.3 s, past the last expected event at 0.25 s, so stray repeats
    // would be counted too.
    for (int f = 0; f < 30; ++f) {
        world.Step(0.01f);
        seen.push_back({world.GetTime().time, input->GetKeyDown(KeyCode::Return), input->GetKey(KeyCode::Return),
                        input->GetKeyUp(KeyCode::Return), input->GetMouseButtonDown(MouseButton::Left),
                        input->GetMouseButtonUp(MouseButton::Left)});
    }
    auto firstTime = [&](bool Row::*field) {
        for (const Row& r : seen) {
            if (r.*field) return r.time;
        }
        // A time that cannot occur, so an event that never came fails the comparison.
        return -1.0;
    };
    auto count = [&](bool Row::*field) { return std::count_if(seen.begin(), seen.end(), [&](const Row& r) { return r.*field; }); };
    // The tolerance absorbs the rounding of summed float steps but is far below a frame of 0.01 s,
    // so landing one frame off fails.
    EXPECT_NEAR(firstTime(&Row::keyDown), 0.10, 1e-4);
    EXPECT_NEAR(firstTime(&Row::keyUp), 0.15, 1e-4);
    EXPECT_EQ(count(&Row::keyDown), 1);
    // Held in the frames at 0.10, 0.11, 0.12, 0.13 and 0.14; the one at 0.15 already reports the
    // release.
    EXPECT_EQ(count(&Row::keyHeld), 5);
    EXPECT_NEAR(firstTime(&Row::clickDown), 0.20, 1e-4);
    // The click was given no hold time; its release is expected 0.05 s after the press.
    EXPECT_NEAR(firstTime(&Row::clickUp), 0.25, 1e-4);
    EXPECT_EQ(input->MousePosition(), Vector2(30, 40));
    EXPECT_TRUE(script->Done());
}

TEST(Input, MouseRayGoesThroughThePointerFromTheMainCamera) {
    World world;
    auto* input = world.AddSystem<Input>();
    EXPECT_FALSE(MouseRayFromMainCamera(world)) << "no camera yet";
    GameObject* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 1, -4});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetPixelSize(640, 480);
    const Vector3 target{0.7f, 1.3f, 2.0f};
    // A round trip: the target is projected to pixels, the mouse is put there, and the ray built
    // from the mouse has to lead back to the target. It lies off the centre of the view, so a ray
    // straight ahead would not pass.
    const Vector3 screen = camera->WorldToScreenPoint(target);
    input->MoveMouse({screen.x, screen.y});
    world.Step(0.016f);
    const auto ray = MouseRayFromMainCamera(world);
    ASSERT_TRUE(ray);
    const Vector3 toTarget = (target - ray->origin).normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(ray->direction, toTarget), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
