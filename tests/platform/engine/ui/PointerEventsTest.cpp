/*
 * Drives PointerEvents over a small canvas and checks which objects get enter, exit, down, up and
 * click, and in what order. Panel holds the world, two buttons and one log, and a Recorder on each
 * button appends its calls to that log. Frame supplies a pointer ray and steps the world once, so
 * the log can be read straight after it; tests clear it where they want one step's events alone.
 * The mouse test replaces the ray with input that goes through a camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/UIImage.h"

namespace engine {
namespace {

// Writes every pointer call it gets into a shared log, as "<name>:<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Keeps a reference, so both buttons write into one sequence and the order between them can be
    // checked. The vector must stay in place while events are dispatched.
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void OnPointerEnter(const PointerEventData&) override { log.push_back(name + ":enter"); }
    void OnPointerExit(const PointerEventData&) override { log.push_back(name + ":exit"); }
    void OnPointerDown(const PointerEventData&) override { log.push_back(name + ":down"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back(name + ":up"); }
    void OnPointerClick(const PointerEventData&) override { log.push_back(name + ":click"); }

private:
    std::vector<std::string>& log;
    std::string name;
};

// A canvas 2 m in front of the origin, facing it, with two 0.2 m buttons side by side.
struct Panel {
    World world;
    // Relies on world being declared above it, since members are initialised in declaration order.
    PointerEvents* pointer = world.AddSystem<PointerEvents>();
    std::vector<std::string> log;
    GameObject* canvas = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    Button* leftButton = nullptr;
    int clicks = 0;

    Panel() {
        // Leaves SetPointer as the only source of pointer input.
        pointer->useMouse = false;
        canvas = world.CreateGameObject("Canvas");
        canvas->GetTransform()->SetPosition({0, 0, 2});
        // One canvas unit becomes 1 mm, so the button centres at -150 and 150 lie at x = -0.15 and
        // 0.15 in the world.
        canvas->GetTransform()->SetLocalScale({0.001f, 0.001f, 0.001f});
        canvas->AddComponent<Canvas>();
        left = MakeButton("left", -150);
        right = MakeButton("right", 150);
        leftButton = left->GetComponent<Button>();
        // Counts through the button's own callback, independently of the Recorder. It captures
        // this, so a Panel must not be copied or moved.
        leftButton->onClick.Add([this] { ++clicks; });
    }
    // The name serves as object name and log prefix. A 200 unit image reaches 100 units to each
    // side, so left spans -250 to -50 and right 50 to 250, with a gap between them.
    GameObject* MakeButton(const std::string& name, float x) {
        GameObject* o = world.CreateGameObject(name, canvas->GetTransform());
        o->GetTransform()->SetLocalPosition({x, 0, 0});
        o->GetTransform()->SetLocalScale(Vector3::one());
        o->AddComponent<UIImage>()->size = {200, 200};
        o->AddComponent<Button>();
        o->AddComponent<Recorder>(log, name);
        return o;
    }
    // The ray runs straight along z, so it meets the canvas at the same x it starts from.
    static Ray At(float x) { return Ray({x, 0, 0}, {0, 0, 1}); }
    // Without x no pointer is set for this step. A pointer from an earlier frame does not carry
    // over, which is why the hover cases pass the same x again each time.
    void Frame(std::optional<float> x, bool pressed) {
        if (x) pointer->SetPointer(At(*x), pressed);
        world.Step(1.0f / 60.0f);
    }
};

TEST(PointerEvents, EnterDownUpClickExitInOrder) {
    struct Step { std::optional<float> x; bool pressed; std::vector<std::string> expected; };
    struct Case { const char* name; std::vector<Step> steps; int clicks; };
    const float L = -0.15f, R = 0.15f, Off = 1.0f;
    // In the drag case the up event goes to left, which took the press, although the pointer is
    // over right by then. Enter and exit follow the pointer meanwhile, and no click results
    // because press and release hit different buttons.
    const Case cases[] = {
        {"click on one button",
         {{L, false, {"left:enter"}}, {L, true, {"left:down"}}, {L, false, {"left:up", "left:click"}},
          {Off, false, {"left:exit"}}},
         1},
        {"press on one, release on the other: no click",
         {{L, true, {"left:enter", "left:down"}}, {R, true, {"left:exit", "right:enter"}},
          {R, false, {"left:up"}}},
         0},
        {"no pointer at all exits",
         {{L, false, {"left:enter"}}, {std::nullopt, false, {"left:exit"}}},
         0},
        {"hovering without moving sends nothing more",
         {{L, false, {"left:enter"}}, {L, false, {}}, {L, false, {}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel per case keeps hover, press and click count from leaking into the next
        // one.
        Panel p;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            p.log.clear();
            p.Frame(c.steps[i].x, c.steps[i].pressed);
            EXPECT_EQ(p.log, c.steps[i].expected);
        }
        EXPECT_EQ(p.clicks, c.clicks);
    }
}

TEST(PointerEvents, NonInteractableOrHiddenButtonsDoNotClick) {
    struct Case { const char* name; void (*arrange)(Panel&); int clicks; };
    // The first row shows that the three frames below do click; each other row changes one thing
    // and must bring the count to 0.
    const Case cases[] = {
        {"interactable", [](Panel&) {}, 1},
        {"not interactable", [](Panel& p) { p.leftButton->SetInteractable(false); }, 0},
        {"inactive object", [](Panel& p) { p.left->SetActive(false); }, 0},
        {"disabled canvas", [](Panel& p) { p.canvas->GetComponent<Canvas>()->SetEnabled(false); }, 0},
        {"image not a ray target", [](Panel& p) { p.left->GetComponent<UIImage>()->raycastTarget = false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p;
        c.arrange(p);
        p.Frame(-0.15f, false);
        p.Frame(-0.15f, true);
        p.Frame(-0.15f, false);
        EXPECT_EQ(p.clicks, c.clicks);
    }
}

TEST(PointerEvents, TopmostElementAndNearestObjectWin) {
    Panel p;
    // A child image drawn over the left button takes its hits; events bubble to the button.
    GameObject* label = p.world.CreateGameObject("label", p.left->GetTransform());
    // Shares the button's centre, so the ray at -0.15 passes through both images.
    label->GetTransform()->SetLocalPosition(Vector3::zero());
    label->AddComponent<UIImage>()->size = {50, 50};
    p.Frame(-0.15f, false);
    // The hovered object is the child itself, while the log shows that its enter event reached the
    // parent's Recorder.
    EXPECT_EQ(p.pointer->Hovered(), label);
    EXPECT_EQ(p.log, (std::vector<std::string>{"left:enter"}));
    p.Frame(-0.15f, true);
    p.Frame(-0.15f, false);
    EXPECT_EQ(p.clicks, 1);

    // A raycaster (say, physics) reporting something nearer takes over.
    GameObject* blocker = p.world.CreateGameObject("blocker");
    // Answers every ray with a hit at distance 1, in front of the canvas at distance 2.
    p.pointer->AddRaycaster([blocker](const Ray& ray) {
        return std::optional<PointerHit>(PointerHit{blocker, 1.0f, ray.GetPoint(1.0f)});
    });
    p.log.clear();
    p.Frame(-0.15f, false);
    EXPECT_EQ(p.pointer->Hovered(), blocker);
    // The blocker has no handlers, so only the exit of the button is logged.
    EXPECT_EQ(p.log, (std::vector<std::string>{"left:exit"}));
}

TEST(PointerEvents, MouseThroughMainCameraClicks) {
    Panel p;
    p.pointer->useMouse = true;
    auto* input = p.world.AddSystem<Input>();
    GameObject* camObject = p.world.CreateGameObject("Camera");
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<Camera>();
    // Set before the projection below, because the screen point is in pixels of this size.
    camera->SetPixelSize(800, 600);
    const Vector3 onScreen = camera->WorldToScreenPoint(p.left->GetTransform()->Position());
    input->MoveMouse({onScreen.x, onScreen.y});
    // Move, press and release each get a step of their own, so that each change is seen
    // separately. The log is not cleared here and holds the whole sequence.
    p.world.Step(1.0f / 60.0f);
    input->PressMouseButton(MouseButton::Left);
    p.world.Step(1.0f / 60.0f);
    input->ReleaseMouseButton(MouseButton::Left);
    p.world.Step(1.0f / 60.0f);
    EXPECT_EQ(p.log, (std::vector<std::string>{"left:enter", "left:down", "left:up", "left:click"}));
    EXPECT_EQ(p.clicks, 1);
}

}  // namespace
}  // namespace engine
