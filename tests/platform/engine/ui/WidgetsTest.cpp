/*
 * Checks the UI widgets by what they draw and how they react to a pointer. The image tests call
 * DrawElement on a bare DrawList and measure the resulting triangles, with no renderer involved.
 * The slider, button and toggle tests share a Panel, whose Frame sets one pointer ray and steps
 * the world, and they read the widget's state after each step. The text test captures a picture
 * and counts bright pixels in its upper and lower halves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UIImage.h"
#include "platform/engine/ui/UIText.h"

namespace engine {
namespace {

// Adds up all triangles, reading each batch as a plain list of three vertices per triangle. Half
// the length of the cross product of two edges is the area whatever the winding, so overlapping or
// reversed triangles add to the sum and do not cancel out.
float Area(const DrawList& list) {
    float area = 0.0f;
    for (const DrawBatch& b : list.Batches()) {
        // Written as i + 2 < size because size() - 2 would wrap around for an empty batch.
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const Vector3 a = b.vertices[i].position, c = b.vertices[i + 1].position, d = b.vertices[i + 2].position;
            area += Vector3::Cross(c - a, d - a).magnitude() * 0.5f;
        }
    }
    return area;
}

TEST(UIImage, FillAmountCoversThatShareOfTheRectangle) {
    struct Case { const char* name; ImageType type; FillMethod method; int origin; float amount; float share; };
    // share is the expected part of the 20000 square units: a filled image at 0.6 draws 12000
    // whichever edge it starts from, while a simple one draws everything even with the amount at
    // 0.3.
    const Case cases[] = {
        {"simple ignores fill", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, 1.0f},
        {"horizontal quarter", ImageType::Filled, FillMethod::Horizontal, 0, 0.25f, 0.25f},
        {"horizontal from right", ImageType::Filled, FillMethod::Horizontal, 1, 0.6f, 0.6f},
        {"vertical", ImageType::Filled, FillMethod::Vertical, 0, 0.4f, 0.4f},
        {"radial half", ImageType::Filled, FillMethod::Radial360, 0, 0.5f, 0.5f},
        {"radial quarter", ImageType::Filled, FillMethod::Radial360, 2, 0.25f, 0.25f},
        {"radial full", ImageType::Filled, FillMethod::Radial360, 0, 1.0f, 1.0f},
        {"empty", ImageType::Filled, FillMethod::Radial360, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* image = world.CreateGameObject("Image")->AddComponent<UIImage>();
        image->size = {200, 100};
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        DrawList list;
        image->DrawElement(list);
        // The tolerance is 1% of the full rectangle, 200 square units, for every case, including
        // the empty one.
        EXPECT_NEAR(Area(list), 200.0f * 100.0f * c.share, 200.0f * 100.0f * 0.01f);
    }
}

TEST(UIImage, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    World world;
    auto* image = world.CreateGameObject("Image")->AddComponent<UIImage>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 0;  // bottom
    image->SetFillAmount(0.25f);
    DrawList list;
    image->DrawElement(list);
    // Seen from the front (-z, where +x is to the right), clockwise from the bottom covers the
    // bottom-left quarter.
    Vector3 sum;
    int n = 0;
    for (const DrawBatch& b : list.Batches()) {
        for (const DrawVertex& v : b.vertices) {
            sum += v.position;
            ++n;
        }
    }
    ASSERT_GT(n, 0);
    // The mean is taken over vertices, not over area, so it only tells which quarter is covered.
    // Both coordinates must be clearly negative.
    EXPECT_LT(sum.x / static_cast<float>(n), -5.0f);
    EXPECT_LT(sum.y / static_cast<float>(n), -5.0f);
}

// A world with an empty canvas, to which each test adds its widget. At a scale of 0.01, 100 canvas
// units are 1 m, so a ray at x = 0.25 hits the canvas at 25 units.
struct Panel {
    World world;
    PointerEvents* pointer = world.AddSystem<PointerEvents>();
    GameObject* canvas = world.CreateGameObject("Canvas");

    Panel() {
        pointer->useMouse = false;
        canvas->GetTransform()->SetPosition({0, 0, 2});
        canvas->GetTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        canvas->AddComponent<Canvas>();
    }
    void Frame(float x, bool pressed) {
        pointer->SetPointer(Ray({x, 0, 0}, {0, 0, 1}), pressed);
        world.Step(1.0f / 60.0f);
    }
};

TEST(Slider, PressAndDragSetTheValueAlongTheTrack) {
    Panel p;
    GameObject* o = p.world.CreateGameObject("Slider", p.canvas->GetTransform());
    o->AddComponent<UIImage>()->size = {100, 20};  // 1 m track from x = -0.5 to 0.5
    GameObject* fillObject = p.world.CreateGameObject("Fill", o->GetTransform());
    auto* fill = fillObject->AddComponent<UIImage>();
    // Keeps the fill out of the ray hits, so the press lands on the slider's own image.
    fill->raycastTarget = false;
    auto* slider = o->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->fillImage = fill;
    std::vector<float> changes;
    slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

    // The ray hits at -25 units on a track from -50 to 50, which is 0.25 of its length, and 0.25
    // of the range 0 to 10 is 2.5.
    p.Frame(-0.25f, true);  // a quarter along
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    p.Frame(0.25f, true);   // dragged to three quarters
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-3f);
    // x = 3 is far outside the slider's rectangle, yet the drag goes on because the press began on
    // it. Unclamped, the position would be 3.5 track lengths and the value 35.
    p.Frame(3.0f, true);    // dragged past the end clamps
    EXPECT_NEAR(slider->Value(), 10.0f, 1e-3f);
    EXPECT_NEAR(fill->FillAmount(), 1.0f, 1e-3f);
    p.Frame(3.0f, false);
    p.Frame(0.0f, false);   // hovering without a press changes nothing
    EXPECT_NEAR(slider->Value(), 10.0f, 1e-3f);
    // One change per pressed frame, 2.5, 7.5 and 10; the release and the hover add none.
    EXPECT_EQ(changes.size(), 3u);

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    // The fill follows the rounded value: 3 of 10 gives 0.3, where the requested 3.4 would give
    // 0.34.
    EXPECT_NEAR(fill->FillAmount(), 0.3f, 1e-4f);
}

TEST(Button, TintFollowsHoverPressAndInteractable) {
    Panel p;
    GameObject* o = p.world.CreateGameObject("Button", p.canvas->GetTransform());
    auto* image = o->AddComponent<UIImage>();
    auto* button = o->AddComponent<Button>();
    struct Case { const char* name; float x; bool pressed; bool interactable; Color tint; };
    // The rows run in order on one button, each starting from the state the previous one left. The
    // third both releases and moves away within one frame, and the last shows that the disabled
    // colour wins although the pointer is over the button.
    const Case cases[] = {
        {"hovered", 0.0f, false, true, button->highlightedColor},
        {"pressed", 0.0f, true, true, button->pressedColor},
        {"released and left", 5.0f, false, true, button->normalColor},
        {"disabled", 0.0f, false, false, button->disabledColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetInteractable(c.interactable);
        p.Frame(c.x, c.pressed);
        EXPECT_EQ(image->tint, c.tint);
    }
    // The tint stays apart from the image's own colour and is multiplied in when drawing, so a
    // state change does not overwrite the colour.
    EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
}

TEST(Toggle, ClickFlipsItAndShowsTheGraphicWhileOn) {
    Panel p;
    GameObject* o = p.world.CreateGameObject("Toggle", p.canvas->GetTransform());
    o->AddComponent<UIImage>()->size = {40, 40};
    auto* mark = p.world.CreateGameObject("Check", o->GetTransform())->AddComponent<UIImage>();
    mark->raycastTarget = false;
    Toggle* toggle = nullptr;
    {
        World::ConstructionScope scope(p.world);
        toggle = o->AddComponent<Toggle>();
        // Assigned before the state below, so the toggle knows its graphic by the time it has to
        // hide it.
        toggle->graphic = mark;
        toggle->SetIsOnWithoutNotify(false);
    }
    EXPECT_FALSE(mark->Enabled());
    std::vector<bool> changes;
    // Added after the initial state is set, so the list holds only what the clicks cause.
    toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
    // Press and release need a step each. The second frame also leaves the pointer released, ready
    // for the next click.
    auto click = [&] {
        p.Frame(0, true);
        p.Frame(0, false);
    };
    click();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->Enabled());
    click();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(mark->Enabled());
    toggle->SetInteractable(false);
    click();
    EXPECT_FALSE(toggle->IsOn());
    // The third click, on the toggle that is not interactable, neither flips it nor notifies.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(UIText, CanvasTextRendersInsideItsRectangle) {
    World world;
    auto* renderer = world.AddSystem<Renderer>();
    GameObject* cam = world.CreateGameObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::black();
    camera->SetPixelSize(200, 200);
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->GetTransform()->SetPosition({0, 0, 2});
    canvas->GetTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    canvas->AddComponent<Canvas>();
    GameObject* label = world.CreateGameObject("Label", canvas->GetTransform());
    label->GetTransform()->SetLocalPosition({0, 50, 0});  // upper half of the view
    auto* text = label->AddComponent<UIText>("积木 Tower");
    // The box is centred 50 units up and 40 high, so it spans 30 to 70 units and stays wholly
    // above the middle of the view.
    text->size = {150, 40};
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    auto picture = renderer->Capture(world, *camera, 200, 200);
    ASSERT_TRUE(picture) << picture.error();
    int upper = 0, lower = 0;
    for (int y = 0; y < 200; ++y) {
        // The conditional picks the counter, which then grows by 1 for a bright pixel and by 0
        // otherwise. Row 0 is the top of the picture.
        for (int x = 0; x < 200; ++x) (y < 100 ? upper : lower) += picture->GetPixel(x, y).r > 128;
    }
    EXPECT_GT(upper, 100);
    EXPECT_EQ(lower, 0);
    // The preferred width is in canvas units, like size, and has to fit the 150 given above.
    EXPECT_GT(text->PreferredSize().x, 60.0f);
    EXPECT_LE(text->PreferredSize().x, 150.0f);
}

}  // namespace
}  // namespace engine
