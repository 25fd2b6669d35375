/*
 * Checks that a camera's ways of mapping between world and window agree: rays out of a pixel,
 * points back to a pixel, and the projection and view matrices. The first two tests send a point
 * through one path and expect the others to return the same pixel or direction, within a small
 * tolerance. The last test covers which camera in a world is picked as the main one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/World.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/render/Camera.h"

namespace engine {
namespace {

TEST(Camera, ScreenRaysAndScreenPointsAgree) {
    World world;
    GameObject* o = world.CreateGameObject("Camera");
    // The camera is off the origin and turned about two axes, so a position or rotation left out
    // of one path shows as a mismatch.
    o->GetTransform()->SetPosition({1, 2, -3});
    o->GetTransform()->SetEulerAngles({20, 30, 0});
    auto* camera = o->AddComponent<Camera>();
    camera->SetPixelSize(800, 600);
    struct Case { const char* name; Vector2 screen; };
    const Case cases[] = {{"centre", {400, 300}}, {"bottom-left", {0, 0}}, {"top-right", {800, 600}}, {"off", {123, 456}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray = camera->ScreenPointToRay(c.screen);
        const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(7.0f));
        EXPECT_NEAR(back.x, c.screen.x, 0.05f);
        EXPECT_NEAR(back.y, c.screen.y, 0.05f);
        // The same point through the GL matrices lands at the same place.
        const Vector3 ndc = (camera->ProjectionMatrix() * camera->ViewMatrix()).MultiplyPoint(ray.GetPoint(7.0f));
        // Normalised coordinates run from -1 to 1, so adding 1 and multiplying by half the width
        // gives pixels: for x = 123, ndc.x is -0.6925 and 0.3075 * 400 = 123.
        EXPECT_NEAR((ndc.x + 1) * 400, c.screen.x, 0.1f);
        EXPECT_NEAR((ndc.y + 1) * 300, c.screen.y, 0.1f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    const Ray centre = camera->ScreenPointToRay({400, 300});
    EXPECT_NEAR(Vector3::Dot(centre.direction, o->GetTransform()->Forward()), 1.0f, 1e-4f);
}

// With a span asked for across, a narrow window sees as far to the sides as a wide one (and more
// above and below); a wide one keeps its vertical field. Matrices, rays and points agree.
TEST(Camera, AMinimumHorizontalFieldKeepsTheSidesInViewInANarrowWindow) {
    World world;
    auto* camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->fieldOfView = 90.0f;
    camera->minHorizontalFieldOfView = 120.0f;
    struct Case { const char* name; int width, height; float vertical; };
    // At 16:9 a vertical 90 degrees already spans about 121 across, so it stays. At 4:3 it would
    // span only about 106, so the vertical field grows to 2 * atan(tan(60) / (4 / 3)), about
    // 104.8.
    const Case cases[] = {{"16:9, already wide enough", 1600, 900, 90.0f}, {"4:3, widened", 1024, 768, 104.9f}};
    const Vector3 side{std::tan(60.0f * Mathf::Deg2Rad), 0.0f, 1.0f};  // 60 degrees right of forward
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetPixelSize(c.width, c.height);
        EXPECT_NEAR(camera->VerticalFieldOfView(), c.vertical, 0.1f);
        const Vector3 onScreen = camera->WorldToScreenPoint(side);
        // At 4:3 the side falls on the right edge itself, hence the half pixel of slack.
        EXPECT_LE(onScreen.x, static_cast<float>(c.width) + 0.5f) << "the side is in view";
        const Vector3 ndc = (camera->ProjectionMatrix() * camera->ViewMatrix()).MultiplyPoint(side);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * static_cast<float>(c.width), onScreen.x, 0.1f);
        const Ray ray = camera->ScreenPointToRay({onScreen.x, onScreen.y});
        EXPECT_NEAR(Vector3::Dot(ray.direction, side.normalized()), 1.0f, 1e-4f);
    }
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    World world;
    auto* plain = world.CreateGameObject("A")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), plain);
    GameObject* tagged = world.CreateGameObject("B");
    tagged->SetTag("MainCamera");
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), main);
    // A disabled camera is passed over even though its object keeps the tag.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), plain);
}

}  // namespace
}  // namespace engine
