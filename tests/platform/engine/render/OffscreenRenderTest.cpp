/*
 * Draws small scenes through the renderer and checks the pixels that come back. The off-screen
 * tests build a Scene, add shapes, capture a picture and, where a position matters, use the
 * scene's camera to find the pixel for a world point. Camera points count rows from the bottom and
 * pictures from the top, so lookups flip y. Capturing sets the camera's pixel size, so a point has
 * to be projected at the size of the picture it is read from. The last test gives the renderer a
 * screen instead and counts how often a frame is presented.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/core/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/OffscreenContext.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextMesh.h"

namespace engine {
namespace {

// Alpha is left out, so the fourth number of an expected colour has no effect on the result. A
// channel that is off by exactly the tolerance still passes.
bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A world with a renderer and one camera, ready for shapes. The camera sits 5 units back on the z
// axis and clears to blue, so a pixel that no shape covers reads {0, 0, 255}. The world is
// declared first because the renderer is created from it, and members are initialised in
// declaration order.
struct Scene {
    World world;
    Renderer* renderer = world.AddSystem<Renderer>();
    Camera* camera = nullptr;

    Scene() {
        GameObject* cam = world.CreateGameObject("Camera");
        cam->GetTransform()->SetPosition({0, 0, -5});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color(0, 0, 1, 1);
    }
    Result<Picture> Capture(int width, int height) {
        camera->SetPixelSize(width, height);  // so WorldToScreenPoint matches the picture
        return renderer->Capture(world, *camera, width, height);
    }
    // Adds a shape whose material ignores light, so its pixels can be compared with the plain
    // colour. Tests about light turn lit back on through the returned renderer.
    MeshRenderer* Add(PrimitiveType type, Color color, Vector3 position, Vector3 scale = Vector3::one()) {
        GameObject* o = world.CreateGameObject("Shape");
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>(type, color);
        r->SharedMaterial()->lit = false;
        return r;
    }
};

TEST(OffscreenRender, UnlitShapesLandWhereTheCameraSeesThem) {
    Scene s;
    s.Add(PrimitiveType::Box, Color::red(), {-1.5f, 0, 0});
    s.Add(PrimitiveType::Sphere, Color::green(), {1.5f, 0, 0});
    s.world.Step(1.0f / 60.0f);
    auto picture = s.Capture(160, 90);
    ASSERT_TRUE(picture) << picture.error();
    ASSERT_EQ(picture->width, 160);
    ASSERT_EQ(picture->height, 90);
    // +x is to the camera's right, so the box is left of centre and the sphere right of it.
    const Vector3 boxOnScreen = s.camera->WorldToScreenPoint({-1.5f, 0, 0});
    const Vector3 sphereOnScreen = s.camera->WorldToScreenPoint({1.5f, 0, 0});
    EXPECT_LT(boxOnScreen.x, 80);
    struct Case { const char* name; int x; int y; Color32 expected; };
    // With 90 rows, y = 45 from the bottom reads row 90 - 1 - 45 = 44; without the 1, y = 0 would
    // ask for row 90, one past the last.
    const Case cases[] = {
        {"box", static_cast<int>(boxOnScreen.x), 90 - 1 - static_cast<int>(boxOnScreen.y), {255, 0, 0, 255}},
        {"sphere", static_cast<int>(sphereOnScreen.x), 90 - 1 - static_cast<int>(sphereOnScreen.y), {0, 255, 0, 255}},
        {"background top-left", 2, 2, {0, 0, 255, 255}},
        {"background between them", 80, 45, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color32 got = picture->GetPixel(c.x, c.y);
        EXPECT_TRUE(Near(got, c.expected, 8)) << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST(OffscreenRender, HeadlessDrawsNothingUntilAPictureIsAsked) {
    Scene s;
    s.Add(PrimitiveType::Box, Color::red(), {0, 0, 0});
    s.camera->targetTexture = RenderTexture::Create(16, 16);
    s.world.StepFor(0.1f);
    EXPECT_FALSE(s.renderer->HasScreen());
    EXPECT_EQ(s.renderer->LastFrame().cameras, 0);
    EXPECT_FALSE(s.renderer->ReadPixels(*s.camera->targetTexture)) << "frames did not draw into it";
    ASSERT_TRUE(s.Capture(16, 16));
    EXPECT_EQ(s.renderer->LastFrame().cameras, 1);
    EXPECT_EQ(s.renderer->LastFrame().meshDraws, 1);
}

TEST(OffscreenRender, RenderTextureReadBackHasItsSizeAndContent) {
    Scene s;
    s.Add(PrimitiveType::Quad, Color(1, 1, 0, 1), {0, 0, 0}, {20, 20, 1});  // fills the view
    // Two different odd sizes, so swapped or rounded dimensions cannot pass.
    s.camera->targetTexture = RenderTexture::Create(37, 23);
    auto before = s.renderer->ReadPixels(*s.camera->targetTexture);
    EXPECT_FALSE(before) << "nothing drawn yet";
    auto picture = s.renderer->RenderToTexture(s.world, *s.camera);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width, 37);
    EXPECT_EQ(picture->height, 23);
    EXPECT_TRUE(Near(picture->GetPixel(0, 0), {255, 255, 0, 255}, 4));
    EXPECT_TRUE(Near(picture->GetPixel(36, 22), {255, 255, 0, 255}, 4));
    auto again = s.renderer->ReadPixels(*s.camera->targetTexture);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixels, picture->pixels);
}

TEST(OffscreenRender, PictureRowsRunTopDown) {
    Scene s;
    // A quad 4 high centred on y = 2 spans 0 to 4, and its green partner 0 to -4, so they meet at
    // the middle row.
    s.Add(PrimitiveType::Quad, Color::red(), {0, 2, 0}, {20, 4, 1});   // upper half
    s.Add(PrimitiveType::Quad, Color::green(), {0, -2, 0}, {20, 4, 1});  // lower half
    auto picture = s.Capture(40, 40);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_TRUE(Near(picture->GetPixel(20, 3), {255, 0, 0, 255}, 4));
    EXPECT_TRUE(Near(picture->GetPixel(20, 36), {0, 255, 0, 255}, 4));
}

TEST(OffscreenRender, DirectionalLightShadesFacesAndCastsShadows) {
    Scene s;
    s.camera->GetTransform()->SetPosition({0, 4, -6});
    s.camera->GetTransform()->LookAt({0, 0, 0});
    GameObject* lightObject = s.world.CreateGameObject("Sun");
    lightObject->GetTransform()->SetEulerAngles({90, 0, 0});  // straight down
    lightObject->AddComponent<Light>();
    MeshRenderer* ground = s.Add(PrimitiveType::Plane, Color::white(), {0, 0, 0});
    ground->SharedMaterial()->lit = true;
    MeshRenderer* box = s.Add(PrimitiveType::Box, Color::white(), {0, 2, 0});
    box->SharedMaterial()->lit = true;
    auto picture = s.Capture(200, 150);
    ASSERT_TRUE(picture) << picture.error();
    auto at = [&](Vector3 world) {
        const Vector3 p = s.camera->WorldToScreenPoint(world);
        return picture->GetPixel(static_cast<int>(p.x), 150 - 1 - static_cast<int>(p.y));
    };
    const Color32 lit = at({3, 0, 0});        // open ground
    // The camera can see this point: its line of sight starts at height 4 and is down to about
    // 0.33 when it passes below the box's front face, whose lower edge is at 1.5.
    const Color32 shadow = at({0, 0, 0});     // under the box
    const Color32 boxTop = at({0.2f, 2.5f, 0.2f});
    const Color32 boxSide = at({0, 2, -0.5f});  // faces the camera, not the light
    EXPECT_GT(lit.r, shadow.r + 80) << "the box shadows the ground below it";
    EXPECT_GT(boxTop.r, boxSide.r + 80) << "a face turned to the light is brighter";
    EXPECT_GT(boxSide.r, 40) << "ambient light reaches the side";
}

TEST(OffscreenRender, PointLightLightsWhatIsInRange) {
    Scene s;
    MeshRenderer* wall = s.Add(PrimitiveType::Quad, Color::white(), {0, 0, 0}, {10, 10, 1});
    wall->SharedMaterial()->lit = true;
    // Without ambient light, what the wall shows comes from the lamp alone, so the far point can
    // be expected to be black.
    s.renderer->ambientLight = Color::black();
    GameObject* lamp = s.world.CreateGameObject("Lamp");
    lamp->GetTransform()->SetPosition({-2, 0, -0.5f});
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 1.5f;
    light->color = Color::red();
    auto picture = s.Capture(100, 100);
    ASSERT_TRUE(picture) << picture.error();
    auto at = [&](Vector3 w) {
        const Vector3 p = s.camera->WorldToScreenPoint(w);
        return picture->GetPixel(static_cast<int>(p.x), 99 - static_cast<int>(p.y));
    };
    const Color32 near = at({-2, 0, 0}), far = at({2, 0, 0});
    // 0.5 / 1.5 is a third, so the factor is (2 / 3)^2 = 0.444, and 0.444 * 255 is about 113. The
    // far point is about 4 units from the lamp, beyond its range of 1.5.
    EXPECT_NEAR(near.r, 113, 6) << "(1 - 0.5 / 1.5)^2 of full red, facing the lamp";
    EXPECT_LT(near.g, 10);
    EXPECT_LT(far.r, 5) << "out of range";
}

TEST(OffscreenRender, TransparentMaterialBlendsAndEmissionAdds) {
    Scene s;
    s.Add(PrimitiveType::Quad, Color::red(), {0, 0, 1}, {20, 20, 1});
    MeshRenderer* glass = s.Add(PrimitiveType::Quad, Color(0, 1, 0, 0.5f), {-2, 0, 0}, {2, 2, 1});
    // The red quad stands one unit behind, so half green over red gives 0.5 * 255 in both
    // channels, about 128.
    glass->SharedMaterial()->blendMode = BlendMode::Transparent;
    MeshRenderer* glow = s.Add(PrimitiveType::Quad, Color::black(), {2, 0, 0}, {2, 2, 1});
    glow->SharedMaterial()->SetColor("_EmissionColor", Color(0, 0, 0.5f));
    // The intensity multiplies the emission: 0.5 * 2 = 1, which is full blue on top of a black
    // base.
    glow->SharedMaterial()->SetFloat("_Intensity", 2.0f);
    auto picture = s.Capture(100, 100);
    ASSERT_TRUE(picture) << picture.error();
    auto at = [&](Vector3 w) {
        const Vector3 p = s.camera->WorldToScreenPoint(w);
        return picture->GetPixel(static_cast<int>(p.x), 99 - static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(at({-2, 0, 0}), {128, 128, 0, 255}, 6));
    EXPECT_TRUE(Near(at({2, 0, 0}), {0, 0, 255, 255}, 6));
}

TEST(OffscreenRender, LineRendererDrawsItsSegment) {
    Scene s;
    GameObject* o = s.world.CreateGameObject("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = Color::white();
    auto picture = s.Capture(100, 100);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_TRUE(Near(picture->GetPixel(50, 50), {255, 255, 255, 255}, 4));
    EXPECT_TRUE(Near(picture->GetPixel(50, 30), {0, 0, 255, 255}, 4));
    line->SetEnabled(false);
    auto hidden = s.Capture(100, 100);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(Near(hidden->GetPixel(50, 50), {0, 0, 255, 255}, 4));
}

TEST(OffscreenRender, CullingMaskHidesOtherLayers) {
    Scene s;
    MeshRenderer* box = s.Add(PrimitiveType::Box, Color::red(), {0, 0, 0});
    box->GetGameObject()->SetLayer(5);
    s.camera->cullingMask = ~LayerMask::OfLayer(5);
    auto picture = s.Capture(50, 50);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Near(picture->GetPixel(25, 25), {0, 0, 255, 255}, 4));
}

TEST(OffscreenRender, TextureFromPictureKeepsItsOrientation) {
    Scene s;
    Picture picture(2, 2);
    picture.SetPixel(0, 0, {255, 0, 0, 255});    // top-left red
    picture.SetPixel(1, 0, {0, 255, 0, 255});    // top-right green
    picture.SetPixel(0, 1, {255, 255, 255, 255});  // bottom-left white
    picture.SetPixel(1, 1, {0, 0, 0, 255});      // bottom-right black
    auto texture = Texture::FromPicture(picture);
    // Point filtering gives each quarter of the quad one flat colour, with no mixing where texels
    // meet.
    texture->filterMode = FilterMode::Point;
    MeshRenderer* quad = s.Add(PrimitiveType::Quad, Color::white(), {0, 0, 0}, {4, 4, 1});
    quad->SharedMaterial()->mainTexture = texture;
    auto shot = s.Capture(100, 100);
    ASSERT_TRUE(shot) << shot.error();
    // The quad spans -2 to 2, so points at 1 and -1 are the centres of its quarters, as far as
    // possible from the seams and edges.
    const Vector3 topLeft = s.camera->WorldToScreenPoint({-1, 1, 0});
    const Vector3 bottomRight = s.camera->WorldToScreenPoint({1, -1, 0});
    auto at = [&](Vector3 p) { return shot->GetPixel(static_cast<int>(p.x), 99 - static_cast<int>(p.y)); };
    EXPECT_TRUE(Near(at(topLeft), {255, 0, 0, 255}, 4));
    EXPECT_TRUE(Near(at(bottomRight), {0, 0, 0, 255}, 4));
    // x from one corner and y from the other make the bottom-left quarter. It is white where the
    // top-right is green, so a picture turned or mirrored is told apart.
    EXPECT_TRUE(Near(at({topLeft.x, bottomRight.y, 0}), {255, 255, 255, 255}, 4));

    // A changed picture reaches the GPU copy.
    picture.Fill({0, 0, 255, 255});
    texture->SetPicture(picture);
    auto again = s.Capture(100, 100);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Near(again->GetPixel(static_cast<int>(topLeft.x), 99 - static_cast<int>(topLeft.y)), {0, 0, 255, 255}, 4));
}

TEST(OffscreenRender, RenderersLiveSideBySide) {
    // Held by pointer so that the first scene, with its renderer, can be destroyed while the
    // second lives on.
    auto first = std::make_unique<Scene>();
    Scene second;
    first->Add(PrimitiveType::Quad, Color::red(), {0, 0, 0}, {20, 20, 1});
    second.Add(PrimitiveType::Quad, Color::green(), {0, 0, 0}, {20, 20, 1});
    // Both renderers have drawn by the time the first is destroyed, so the capture after that
    // shows whether the second lost anything it needs.
    ASSERT_TRUE(first->Capture(8, 8));
    ASSERT_TRUE(second.Capture(8, 8));
    first.reset();
    auto picture = second.Capture(8, 8);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_TRUE(Near(picture->GetPixel(4, 4), {0, 255, 0, 255}, 2));
}

TEST(OffscreenRender, EdgeDarkeningSeparatesStackedBlocks) {
    struct Case { const char* name; float edge; bool seamVisible; };
    const Case cases[] = {{"plain", 0.0f, false}, {"edged", 0.8f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto wood = Material::Create(Color(0.9f, 0.7f, 0.4f));
        wood->lit = false;
        wood->SetFloat("_EdgeDarkening", c.edge);
        // Two blocks 1 high, centred on -0.5 and 0.5, touch at y = 0, which is the middle of the
        // picture.
        for (float y : {-0.5f, 0.5f}) {
            GameObject* block = s.world.CreateGameObject("Block");
            block->GetTransform()->SetPosition({0, y, 0});
            block->GetTransform()->SetLocalScale({3, 1, 1});
            block->AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Box), wood);
        }
        auto shot = s.Capture(120, 120);
        ASSERT_TRUE(shot) << shot.error();
        int darkest = 255;
        // Walks down the middle column across the seam at about row 60 and keeps the lowest red.
        // Plain wood is 0.9 * 255, about 230, so above 220 means no dark row; the blue background
        // has no red and would also fail that check.
        for (int y = 40; y < 80; ++y) darkest = std::min(darkest, static_cast<int>(shot->GetPixel(60, y).r));
        if (c.seamVisible) {
            EXPECT_LT(darkest, 120);
        } else {
            EXPECT_GT(darkest, 220);
        }
    }
}

TEST(OffscreenRender, CamerasClearAndLayerInDepthOrder) {
    Scene s;
    s.Add(PrimitiveType::Box, Color::red(), {0, 0, 0});
    GameObject* overlayObject = s.world.CreateGameObject("Overlay camera");
    overlayObject->GetTransform()->SetPosition({0, 0, -5});
    auto* overlay = overlayObject->AddComponent<Camera>();
    s.camera->targetTexture = RenderTexture::Create(40, 40);
    overlay->targetTexture = s.camera->targetTexture;
    // The second camera keeps what the shared texture holds and draws no layer, so its picture
    // must equal the first one's pixels.
    overlay->clearFlags = CameraClearFlags::Nothing;
    overlay->cullingMask = LayerMask::Nothing();
    auto first = s.renderer->RenderToTexture(s.world, *s.camera);
    auto second = s.renderer->RenderToTexture(s.world, *overlay);  // draws nothing, clears nothing
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pixels, second->pixels);
    // Now the clear alone wipes out the red box, since this camera still draws nothing.
    overlay->clearFlags = CameraClearFlags::SolidColor;
    overlay->backgroundColor = Color::green();
    auto cleared = s.renderer->RenderToTexture(s.world, *overlay);
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(Near(cleared->GetPixel(20, 20), {0, 255, 0, 255}, 2));
}

// A screen that counts what reaches it; the drawing itself goes to an off-screen context.
class CountingScreen final : public GraphicsContext {
public:
    std::unique_ptr<OffscreenContext> gl = std::move(OffscreenContext::Create()).value();
    int presents = 0;
    bool exposed = false;

    void MakeCurrent() override { gl->MakeCurrent(); }
    bool HasScreen() const override { return true; }
    // A fixed size, so a resize is never the reason for a redraw.
    void FramebufferSize(int& width, int& height) const override { width = 64, height = 36; }
    void Present() override { ++presents; }
    // Reports an uncovered window once and resets the flag; if it stayed set, the last case would
    // draw again.
    bool TakeExposed() override { return std::exchange(exposed, false); }
};

TEST(ScreenRender, AFrameThatWouldShowTheSamePictureIsNotDrawnAgain) {
    // Declared before the world, so it is destroyed after the renderer that was given it.
    CountingScreen screen;
    World world;
    Renderer* renderer = world.AddSystem<Renderer>(screen);
    world.CreateGameObject("Camera")->AddComponent<Camera>()->GetTransform()->SetPosition({0, 0, -5});
    GameObject* box = world.CreateGameObject("Box");
    box->AddComponent<MeshRenderer>(PrimitiveType::Box, Color::red());
    auto* text = world.CreateGameObject("Text")->AddComponent<TextMesh>("A");
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(screen.presents, 1);

    struct Case {
        const char* name;
        std::function<void()> change;
        bool drawn;
    };
    // The cases run in order on the same world, so each starts from what the ones before it left:
    // the box stays hidden from the fifth on. The two cases without a change follow a drawn frame
    // and expect no other.
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"an object moved", [&] { box->GetTransform()->SetPosition({0.5f, 0, 0}); }, true},
        {"a colour changed", [&] { box->GetComponent<MeshRenderer>()->GetMaterial()->SetColor("_Color", Color::green()); }, true},
        {"a text changed", [&] { text->text = "B"; }, true},
        {"an object was hidden", [&] { box->SetActive(false); }, true},
        {"the window was uncovered", [&] { screen.exposed = true; }, true},
        {"still nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = screen.presents;
        c.change();
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(screen.presents - before, c.drawn ? 1 : 0);
        EXPECT_EQ(renderer->LastFrame().skippedFrames, c.drawn ? 0 : 1);
    }
}

}  // namespace
}  // namespace engine
