/*
 * Follows an on-screen message from its placement arithmetic down to the pixels of a rendered
 * picture. The first test calls the placement function directly; the next two step a bare world to
 * see a message hidden by its timer, by a dispose call or by a scene change. The last two add a
 * camera and compare what is drawn with the rectangle the toast reports. A later message reuses
 * the toast already in the world, so a pointer taken after the first one still shows the second.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/Gui/ScreenGui.h"
#include "framework/Telvar.h"
#include "framework/Toast.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Renderer.h"

using TelvarEngine::GuiRect;
using TelvarEngine::ScreenGui;
using TelvarEngine::Telvar;
using TelvarEngine::Toast;
using Position = TelvarEngine::Toast::Position;

namespace {

// The camera is moved and tilted, so drawing that ignored its pose would land on the wrong pixels.
// The blue clear colour cannot be mistaken for white text or a dark box. The world owns the
// camera; the pointer is borrowed.
struct ScreenWorld {
    engine::World world;
    engine::Camera* camera = nullptr;

    ScreenWorld(int width, int height) {
        engine::GameObject* object = world.CreateGameObject("Main Camera");
        object->SetTag("MainCamera");
        object->GetTransform()->SetPosition({1, 2, -3});
        object->GetTransform()->SetEulerAngles({10, 30, 0});
        camera = object->AddComponent<engine::Camera>();
        camera->SetPixelSize(width, height);
        camera->backgroundColor = engine::Color(0, 0, 1, 1);
    }
};

/// Screen pixel (top-left origin) where a world point shows.
engine::Vector2 OnScreen(const engine::Camera& camera, engine::Vector3 world) {
    // The camera's pixel y grows upwards from the bottom edge and GUI rectangles grow downwards
    // from the top, hence the flip: on a 1920 pixel screen, 1880 becomes 40.
    const engine::Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, static_cast<float>(camera.PixelHeight()) - p.y};
}

}  // namespace

TEST(Toast, PlacementOnAPortraitScreen) {
    struct Case {
        const char* name;
        Position position;
        float width;
        float measuredHeight;
        int screenWidth;
        GuiRect expected;
        float bottomClear = 0.0f;
    };
    // Each box is 40 high for a measured height of 35. Bottom centre gives x = 540 - 100 = 440 and
    // y = 1920 - 40 = 1880; with a tenth of the height kept clear, y = 1920 - 192 - 40 = 1688. For
    // the odd width, half of 1081 counts as 540, and 540 - 100.5 = 439.5.
    const Case cases[] = {
        {"centre", Position::Center, 200, 35, 1080, {440, 940, 200, 40}},
        {"top left", Position::TopLeft, 200, 35, 1080, {0, 0, 200, 40}},
        {"top right", Position::TopRight, 200, 35, 1080, {880, 0, 200, 40}},
        {"top centre", Position::TopCenter, 200, 35, 1080, {440, 0, 200, 40}},
        {"bottom left", Position::BottomLeft, 200, 35, 1080, {0, 1880, 200, 40}},
        {"bottom right", Position::BottomRight, 200, 35, 1080, {880, 1880, 200, 40}},
        {"bottom centre", Position::BottomCenter, 200, 35, 1080, {440, 1880, 200, 40}},
        {"centre left", Position::CenterLeft, 200, 35, 1080, {0, 940, 200, 40}},
        {"centre right", Position::CenterRight, 200, 35, 1080, {880, 940, 200, 40}},
        {"odd width: the screen's half is whole", Position::TopCenter, 201, 35, 1081, {439.5f, 0, 201, 40}},
        {"bottom centre above a legend in the lowest tenth", Position::BottomCenter, 200, 35, 1080, {440, 1688, 200, 40}, 0.1f},
        {"the top is not moved by the bottom's legend", Position::TopCenter, 200, 35, 1080, {440, 0, 200, 40}, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Toast::Place(c.position, c.width, c.measuredHeight, c.screenWidth, 1920, c.bottomClear), c.expected);
    }
}

// The second message replaces text and position at once but does not restart the countdown: shown
// at 2 s, it disappears at 3 s with the first one's timer.
TEST(Toast, ALaterMessageIsHiddenByTheEarliersTimer) {
    engine::World world;
    Toast::MakeText(world, "first");
    const Toast* toast = Toast::Existing(world);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsVisible());
    EXPECT_EQ(toast->GetPosition(), Position::BottomCenter);
    world.StepFor(2.0f, 0.1f);
    Toast::MakeText(world, "second", Toast::LENGHT_LONG, Position::TopLeft);
    EXPECT_EQ(toast->Text(), "second");
    EXPECT_EQ(toast->GetPosition(), Position::TopLeft);
    world.StepFor(0.9f, 0.1f);
    EXPECT_TRUE(toast->IsVisible());
    world.StepFor(0.2f, 0.1f);  // 3 s after the first call
    EXPECT_FALSE(toast->IsVisible());
    EXPECT_EQ(toast->Text(), "");
    world.StepFor(5.0f, 0.1f);
    EXPECT_FALSE(toast->IsVisible());

    // Short forms: 3 s and the bottom centre for what they leave out.
    Toast::MakeText(world, "placed", Position::Center);
    EXPECT_EQ(toast->GetPosition(), Position::Center);
    world.StepFor(2.9f, 0.1f);
    EXPECT_TRUE(toast->IsVisible());
    world.StepFor(0.2f, 0.1f);
    EXPECT_FALSE(toast->IsVisible());
    Toast::MakeText(world, "timed", 1.0f);
    EXPECT_EQ(toast->GetPosition(), Position::BottomCenter);
    world.StepFor(1.1f, 0.1f);
    EXPECT_FALSE(toast->IsVisible());
}

// Both messages ask for 10 s and the test steps only 0.3 s, so the timer cannot be what hides
// them. Hiding does not remove the toast: it can still be found after the dispose call and in the
// new scene.
TEST(Toast, DisposeAndFrameworkSceneChangesHideIt) {
    engine::World world;
    world.Scenes().Register("Next", [](engine::World&) {});
    Toast::MakeText(world, "one", 10.0f);
    Toast::Dispose(world);
    EXPECT_FALSE(Toast::Existing(world)->IsVisible());

    Toast::MakeText(world, "two", 10.0f);
    Telvar::LoadLevelAfterDelay(world, "Next", 0.0f);
    world.StepFor(0.3f, 0.1f);
    // Asserted before the toast is looked at, as a hidden box says nothing about scene changes
    // while the old scene is still active.
    ASSERT_EQ(world.ActiveSceneName(), "Next");
    ASSERT_NE(Toast::Existing(world), nullptr);
    EXPECT_FALSE(Toast::Existing(world)->IsVisible());
}

TEST(Toast, TheBoxIsDrawnOnTopOfTheScreenWhereItWasPlaced) {
    ScreenWorld s(1080, 1920);
    engine::GlyphAtlas atlas(engine::Font::LoadDefault());
    Toast::MakeText(s.world, "Press again to Quit !", Position::Center);
    Toast* toast = Toast::Existing(s.world);

    engine::DrawList list(&atlas);
    const ScreenGui gui(list, *s.camera);
    toast->OnGUI(gui);

    // The default style: the skin's box with an 18 pixel font, centred white text.
    ASSERT_TRUE(toast->Style().has_value());
    EXPECT_EQ(toast->Style()->fontSize, 18);
    EXPECT_EQ(toast->Style()->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(toast->Style()->textColor, engine::Color::white());
    const engine::Vector2 measured = toast->Style()->CalcSize(atlas, "Press again to Quit !");
    EXPECT_GT(measured.x, 100.0f);
    EXPECT_GT(measured.y, 18.0f);
    const GuiRect placed = toast->Rect();
    EXPECT_EQ(placed, Toast::Place(Position::Center, measured.x, measured.y, 1080, 1920));

    // Every vertex lies inside the box on screen and in front of the whole scene.
    ASSERT_FALSE(list.Batches().empty());
    // Only batches with a texture count as glyphs. The message has 17 visible characters; at six
    // vertices for a quad's two triangles, more than 60 means over ten of them were drawn.
    int glyphVertices = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const engine::DrawBatch& batch : list.Batches()) {
        if (batch.texture) glyphVertices += static_cast<int>(batch.vertices.size());
        for (const engine::DrawVertex& v : batch.vertices) {
            const engine::Vector2 p = OnScreen(*s.camera, v.position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            // z is the distance in front of the camera, so staying under twice the near plane
            // keeps the box before anything further away.
            EXPECT_LT(s.camera->WorldToScreenPoint(v.position).z, s.camera->nearClipPlane * 2.0f);
        }
    }
    EXPECT_GT(glyphVertices, 6 * 10);
    // The extremes must meet the rectangle's edges, so a box drawn too small fails as well as one
    // that spills over.
    EXPECT_NEAR(minX, placed.x, 0.05f);
    EXPECT_NEAR(maxX, placed.x + placed.width, 0.05f);
    EXPECT_NEAR(minY, placed.y, 0.05f);
    EXPECT_NEAR(maxY, placed.y + placed.height, 0.05f);
}

// The top left position puts the box's corner at pixel 0, 0, so its width and height serve
// directly as pixel coordinates in the picture.
TEST(Toast, ShowsInAnOffScreenPictureOfTheMainCamera) {
    ScreenWorld s(270, 480);
    auto* renderer = s.world.AddSystem<engine::Renderer>();
    Toast::MakeText(s.world, "Hello", Position::TopLeft);
    s.world.Step(0.02f);
    auto picture = renderer->Capture(s.world, *s.camera, 270, 480);
    ASSERT_TRUE(picture) << picture.error();
    const GuiRect box = Toast::Existing(s.world)->Rect();
    // The glyph scan below runs from 10 to width - 10 and would visit no pixel in a box 20 wide or
    // less.
    ASSERT_GT(box.width, 20.0f);

    const auto isBackground = [](engine::Color32 c) { return c.b > 200 && c.r < 40 && c.g < 40; };
    // Inside the outline, left of the text: the box's dark background.
    const engine::Color32 inside = picture->GetPixel(4, static_cast<int>(box.height / 2));
    EXPECT_FALSE(isBackground(inside));
    EXPECT_LT(inside.b, 100);
    // Somewhere in the text: some bright glyph pixels.
    int bright = 0;
    // The margins of ten and eight pixels leave out the box's outline, so a bright edge is not
    // counted as text.
    for (int x = 10; x < static_cast<int>(box.width) - 10; ++x) {
        for (int y = 8; y < static_cast<int>(box.height) - 8; ++y) {
            const engine::Color32 c = picture->GetPixel(x, y);
            if (c.r > 180 && c.g > 180 && c.b > 180) ++bright;
        }
    }
    EXPECT_GT(bright, 10);
    // Outside the box: the camera's clear colour.
    EXPECT_TRUE(isBackground(picture->GetPixel(static_cast<int>(box.width) + 10, static_cast<int>(box.height) + 10)));
    EXPECT_TRUE(isBackground(picture->GetPixel(135, 400)));

    Toast::Dispose(s.world);
    auto hidden = renderer->Capture(s.world, *s.camera, 270, 480);
    ASSERT_TRUE(hidden) << hidden.error();
    EXPECT_TRUE(isBackground(hidden->GetPixel(4, static_cast<int>(box.height / 2))));
}
