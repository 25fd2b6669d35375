/*
 * An OrbitCamera is driven through Input, and its yaw, pitch and distance are checked after each
 * step along with the transform they produce. The cases share one world and build on each other,
 * so their order matters and each row states the totals so far.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/shell/OrbitCamera.h"

namespace engine {
namespace {

TEST(OrbitCamera, RightDragOrbitsScrollZoomsAndItKeepsLookingAtTheTarget) {
    World world;
    auto* input = world.AddSystem<Input>();
    auto* orbit = world.CreateGameObject("Camera")->AddComponent<OrbitCamera>();
    orbit->target = {1, 0.5f, 0};
    orbit->distance = 2.0f;
    orbit->yaw = 0.0f;
    orbit->pitch = 20.0f;
    // This step runs before any mouse input, so the camera has settled on the starting values.
    world.Step(0.016f);

    struct Case { const char* name; void (*feed)(Input&); float yaw; float pitch; float distance; };
    const Case cases[] = {
        {"moving without a button does nothing", [](Input& i) { i.MoveMouse({100, 0}); }, 0.0f, 20.0f, 2.0f},
        {"right drag to the right turns", [](Input& i) { i.PressMouseButton(MouseButton::Right); i.MoveMouse({200, 0}); }, 30.0f, 20.0f, 2.0f},
        {"dragging down raises the view", [](Input& i) { i.MoveMouse({200, -50}); }, 30.0f, 35.0f, 2.0f},
        {"pitch stops short of overhead", [](Input& i) { i.MoveMouse({200, -1000}); }, 30.0f, 85.0f, 2.0f},
        {"scroll away zooms in", [](Input& i) { i.ReleaseMouseButton(MouseButton::Right); i.Scroll({0, 2}); }, 30.0f, 85.0f, 1.6f},
        {"zoom stops at the limit", [](Input& i) { i.Scroll({0, -100}); }, 30.0f, 85.0f, 10.0f},
    };
    // Dragging 100 pixels turns 30 degrees, or 0.3 per pixel, so 50 pixels down add 15 to the
    // pitch of 20. The next 950 would add 285, but pitch stops at 85. The button stays pressed
    // from the second case until the fifth releases it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.feed(*input);
        world.Step(0.016f);
        EXPECT_NEAR(orbit->yaw, c.yaw, 1e-3f);
        EXPECT_NEAR(orbit->pitch, c.pitch, 1e-3f);
        EXPECT_NEAR(orbit->distance, c.distance, 1e-3f);
        const Transform* t = orbit->GetTransform();
        EXPECT_NEAR(Vector3::Distance(t->Position(), orbit->target), c.distance, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(t->Forward(), (orbit->target - t->Position()).normalized()), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace engine
