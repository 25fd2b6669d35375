/*
 * Checks that a camera's screen and world conversions undo each other, and which camera counts as
 * the main one. The camera is moved and turned so that an error in the view transform cannot
 * cancel out.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "platform/engine/render/Camera.h"

namespace engine {
namespace {

TEST(Camera, ScreenRaysAndScreenPointsAgree) {
    World world;
    GameObject* o = world.CreateGameObject("Camera");
    o->GetTransform()->SetPosition({1, 2, -3});
    o->GetTransform()->SetEulerAngles({20, 30, 0});
    auto* camera = o->AddComponent<Camera>();
    camera->SetPixelSize(800, 600);
    struct Case { const char* name; Vector2 screen; };
    const Case cases[] = {{"centre", {400, 300}}, {"bottom-left", {0, 0}}, {"top-right", {800, 600}}, {"off", {123, 456}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray = camera->ScreenPointToRay(c.screen);
        // Any distance along the ray projects to the same pixel; 7 also lies between the clip
        // planes, as the depth checks below require.
        const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(7.0f));
        EXPECT_NEAR(back.x, c.screen.x, 0.05f);
        EXPECT_NEAR(back.y, c.screen.y, 0.05f);
        // The same point through the GL matrices lands at the same place.
        const Vector3 ndc = (camera->ProjectionMatrix() * camera->ViewMatrix()).MultiplyPoint(ray.GetPoint(7.0f));
        // Maps -1..1 to pixels using half the 800 x 600 size: -1 gives 0, 0 gives 400 and 1 gives
        // 800.
        EXPECT_NEAR((ndc.x + 1) * 400, c.screen.x, 0.1f);
        EXPECT_NEAR((ndc.y + 1) * 300, c.screen.y, 0.1f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    const Ray centre = camera->ScreenPointToRay({400, 300});
    EXPECT_NEAR(Vector3::Dot(centre.direction, o->GetTransform()->Forward()), 1.0f, 1e-4f);
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    World world;
    auto* plain = world.CreateGameObject("A")->AddComponent<Camera>();
    // Without a tagged camera, an untagged one is used.
    EXPECT_EQ(Camera::Main(world), plain);
    GameObject* tagged = world.CreateGameObject("B");
    tagged->SetTag("MainCamera");
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), main);
    // A disabled camera no longer counts, even with the tag.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), plain);
}

}  // namespace
}  // namespace engine
