/*
 * Feeds scripted mouse, touch and key input to the input handlers and checks which buttons fire
 * and which blocks are removed. All tests but the last build a ClickWorld, add one handler through
 * Use(), then set the input and step the world so the handler can react to it. Use() has to come
 * before the input, because it installs the callback that fills the removed list. The last test
 * builds its own world with a simulated headset and walks a fingertip into a menu button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/EditorSimulator.h"
#include "interaction/HandModel.h"
#include "interaction/SimulatedHeadset.h"
#include "platform/xr/CameraRig.h"
#include "platform/xr/Headset.h"
#include "ui/MenuButton.h"
#include "interaction/InteractableButton.h"
#include "interaction/MobileInputHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"

using namespace tower;
using engine::MouseButton;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float Frame = 0.02f;
// The boxes stand at x = y = 0, so the pointer ray has to run straight along +z to hit them. This
// point gives that ray when the view is 1280 by 720 pixels.
const Vector2 Centre{640, 360};

/// A camera at the origin looking along +z, with boxes put straight ahead of it.
struct ClickWorld {
    engine::World world;
    engine::Input* input = nullptr;
    engine::Camera* camera = nullptr;
    // Names in the order the handler asked for removal. A block asked for twice would appear
    // twice, so comparing the whole list also catches repeats.
    std::vector<std::string> removed;

    ClickWorld() {
        input = world.AddSystem<engine::Input>();
        world.AddSystem<engine::PhysicsWorld>();
        engine::GameObject* eye = world.CreateGameObject("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
    }

    // `distance` is measured to the centre of the box. The box is 0.2 deep, so its near face is
    // 0.1 closer: a box at 2 is first met at 1.9.
    engine::GameObject* Box(const std::string& name, float distance, const char* layer) {
        engine::GameObject* box = world.CreateGameObject(name);
        box->SetLayer(engine::NameToLayer(layer));
        box->GetTransform()->SetPosition({0, 0, distance});
        box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.2f});
        return box;
    }

    // Installs the removal callback, runs one frame with no input yet, and hands the same handler
    // back so the call can wrap AddComponent. The callback captures `this`, so the ClickWorld must
    // not be copied or moved while the handler lives. It only notes the name; the block itself
    // stays in the world.
    template <class T>
    T* Use(T* handler) {
        handler->removeBlock = [this](engine::GameObject* block) { removed.push_back(block->Name()); };
        world.Step(Frame);
        return handler;
    }
};

}  // namespace

// The three boxes stand in one line at 2, 3 and 50, each on its own layer, and one click has to
// reach all of them although the nearer ones cover the block.
TEST(EditorSimulator, OneLeftClickPressesEachKindOfButtonAndRemovesTheBlock) {
    ClickWorld w;
    int uiClicks = 0;
    int buttonDowns = 0;
    int leftDowns = 0;
    w.Box("panel", 2, "UI")->AddComponent<engine::Button>()->onClick.Add([&] { ++uiClicks; });
    w.Box("touch button", 3, "Button")->AddComponent<InteractableButton>()->onButtonDown.Add([&] { ++buttonDowns; });
    w.Box("block", 50, "Distructable");
    auto* mouse = w.Use(w.world.CreateGameObject("Editor")->AddComponent<EditorSimulator>());
    mouse->leftMouseDown.Add([&] { ++leftDowns; });

    w.input->MoveMouse(Centre);
    w.input->PressMouseButton(MouseButton::Left);
    w.world.Step(Frame);
    // The button is still held in this second frame, so a handler that acted on the held state
    // would count everything twice.
    w.world.Step(Frame);
    EXPECT_EQ(leftDowns, 1) << "raised on the press only";
    EXPECT_EQ(uiClicks, 1);
    EXPECT_EQ(buttonDowns, 1);
    EXPECT_EQ(w.removed, (std::vector<std::string>{"block"})) << "the casts are independent";

    // Release and press both happen before the next step, and the press must still count as a new
    // one. The pointer has left the boxes, so the event rises to 2 while the click count stays at
    // 1.
    w.input->ReleaseMouseButton(MouseButton::Left);
    w.input->MoveMouse({10, 10});
    w.input->PressMouseButton(MouseButton::Left);
    w.world.Step(Frame);
    EXPECT_EQ(leftDowns, 2);
    EXPECT_EQ(uiClicks, 1) << "nothing under the pointer";
}

TEST(EditorSimulator, ADisabledTouchButtonIsSkipped) {
    ClickWorld w;
    int buttonDowns = 0;
    auto* button = w.Box("touch button", 3, "Button")->AddComponent<InteractableButton>();
    button->onButtonDown.Add([&] { ++buttonDowns; });
    // Only the component is switched off. The box and its collider stay in the path of the click,
    // so the handler itself has to pass over the button.
    button->SetEnabled(false);
    w.Use(w.world.CreateGameObject("Editor")->AddComponent<EditorSimulator>());
    w.input->MoveMouse(Centre);
    w.input->PressMouseButton(MouseButton::Left);
    w.world.Step(Frame);
    EXPECT_EQ(buttonDowns, 0);
}

// Brackets the reach of each mouse button instead of pinning it: left removes at 50 but not at
// 120, right at 8 but not at 20. A reach changed within those gaps still passes.
TEST(EditorSimulator, ReachOfEachButton) {
    struct Case {
        const char* name;
        MouseButton button;
        float distance;
        bool removed;
    };
    const Case cases[] = {
        {"left, 50 m", MouseButton::Left, 50, true},
        {"left, 120 m", MouseButton::Left, 120, false},
        {"right, 8 m", MouseButton::Right, 8, true},
        {"right, 20 m", MouseButton::Right, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickWorld w;
        // Moves the far plane well behind the 120 m block, so that a miss there is down to the
        // handler's reach and not to the camera's range.
        w.camera->farClipPlane = 1000;
        w.Box("block", c.distance, "Distructable");
        int rightDowns = 0;
        auto* mouse = w.Use(w.world.CreateGameObject("Editor")->AddComponent<EditorSimulator>());
        mouse->rightMouseDown.Add([&] { ++rightDowns; });
        w.input->MoveMouse(Centre);
        w.input->PressMouseButton(c.button);
        w.world.Step(Frame);
        EXPECT_EQ(w.removed.size(), c.removed ? 1u : 0u);
        // The event follows the press, not the hit: the right click at 20 m removes nothing and
        // still raises it once.
        EXPECT_EQ(rightDowns, c.button == MouseButton::Right ? 1 : 0);
    }
}

TEST(MobileInputHandler, ATapPressesTheButtonAndRemovesTheBlockBehindIt) {
    ClickWorld w;
    int uiClicks = 0;
    w.Box("panel", 2, "UI")->AddComponent<engine::Button>()->onClick.Add([&] { ++uiClicks; });
    w.Box("block", 5, "Distructable");
    w.Use(w.world.CreateGameObject("Phone")->AddComponent<MobileInputHandler>());
    // The finger is never lifted, so the click has to come from the start of the touch, and the
    // second frame must not repeat it.
    w.input->BeginTouch(0, Centre);
    w.world.Step(Frame);
    w.world.Step(Frame);
    EXPECT_EQ(uiClicks, 1);
    EXPECT_EQ(w.removed, (std::vector<std::string>{"block"}));
}

TEST(MobileInputHandler, DragOrbitsAndPinchMovesAlongZ) {
    ClickWorld w;
    engine::GameObject* pivot = w.world.CreateGameObject("pivot");
    pivot->GetTransform()->SetPosition({0, 0, 5});
    auto* phone = w.Use(w.world.CreateGameObject("Phone")->AddComponent<MobileInputHandler>());
    phone->rotationAxis = pivot->GetTransform();

    w.input->BeginTouch(0, {100, 100});
    // This frame lets the handler see the finger at its starting point before the drag moves it.
    w.world.Step(Frame);
    w.input->MoveTouch(0, {1000, 100});  // 900 pixels: 90 degrees round the pivot
    w.world.Step(Frame);
    const Vector3 orbited = w.camera->GetTransform()->Position();
    EXPECT_NEAR((orbited - Vector3{0, 0, 5}).magnitude(), 5.0f, 1e-3f);
    // The camera starts 5 in front of the pivot, so a quarter turn puts it 5 to one side, level
    // with the pivot in z. The absolute value leaves the side open.
    EXPECT_NEAR(std::fabs(orbited.x), 5.0f, 1e-3f);
    // Ends the drag in a frame of its own, so the pinch below starts with no finger down.
    w.input->EndTouch(0);
    w.world.Step(Frame);

    // Has to exist before the pinch frames, as it is searched for the offset they log.
    engine::LogCapture log;
    const Vector3 before = w.camera->GetTransform()->Position();
    w.input->BeginTouch(0, {500, 300});
    w.input->BeginTouch(1, {600, 300});
    w.world.Step(Frame);
    EXPECT_EQ(w.camera->GetTransform()->Position(), before) << "the first two-finger frame only records";
    w.input->MoveTouch(1, {650, 300});  // 50 pixels wider
    w.world.Step(Frame);
    // The fingers go from 100 to 150 pixels apart, and those 50 pixels move the camera by 0.5,
    // which is 0.01 per pixel along world z.
    EXPECT_NEAR(w.camera->GetTransform()->Position().z - before.z, 0.5f, 1e-4f);
    EXPECT_TRUE(log.Contains("offset:50"));
}

TEST(MobileInputHandler, TheBackKeyAsksToQuit) {
    ClickWorld w;
    int quits = 0;
    auto* phone = w.Use(w.world.CreateGameObject("Phone")->AddComponent<MobileInputHandler>());
    phone->onQuit.Add([&] { ++quits; });
    w.input->PressKey(engine::KeyCode::Escape);
    w.world.Step(Frame);
    EXPECT_EQ(quits, 1);
}

TEST(SimulatedHeadset, TheFingertipPressesAMenuButtonAndItsHandVibrates) {
    engine::World world;
    auto* input = world.AddSystem<engine::Input>();
    world.AddSystem<engine::PhysicsWorld>();
    SimulatedHeadset::Install(world);
    xr::CameraRig* rig = xr::CameraRig::Build(world, xr::RigLayout::Quest);
    SimulatedHeadset::EquipRig(world, *rig);
    world.Step(Frame);
    const engine::Transform* tip = world.Find(std::string(HandModel::RightFingertipName))->GetTransform();
    engine::GameObject* object = world.CreateGameObject("menu button");
    object->SetLayer(engine::NameToLayer("Button"));
    // The tip's position is copied once, so the button stays put when the hand moves. Its trigger
    // is 0.02 deep, which leaves 0.09 between the tip and the near face.
    object->GetTransform()->SetPosition(tip->Position() + Vector3{0, 0, 0.1f});
    auto* trigger = object->AddComponent<engine::BoxCollider>();
    trigger->SetSize({0.06f, 0.06f, 0.02f});
    trigger->SetIsTrigger(true);
    auto* button = object->AddComponent<MenuButton>();
    int presses = 0;
    button->onButtonDown.Add([&] { ++presses; });
    world.StepFor(0.4f, Frame);

    input->PressKey(engine::KeyCode::W);
    // Gives the hand at most 12 frames, 0.24 s, to close the gap. Stopping at the first press
    // means the vibration below is read straight after the frame that caused it.
    for (int i = 0; i < 12 && presses == 0; ++i) world.Step(Frame);
    input->ReleaseKey(engine::KeyCode::W);
    EXPECT_EQ(presses, 1);
    const xr::Headset* headset = world.GetSystem<xr::Headset>();
    EXPECT_FLOAT_EQ(headset->GetVibration(xr::Hand::Right).amplitude, 0.5f);
    EXPECT_FLOAT_EQ(headset->GetVibration(xr::Hand::Left).amplitude, 0.0f);
}
