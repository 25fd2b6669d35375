/*
 * Plays mouse and keyboard input into a desktop headset and checks what reaches the head, the
 * hands and the things they touch. Input travels from the Input system through the headset to the
 * camera rig, and from there to the Hand with its Interactor, animator and colliders. Tests set
 * keys, buttons or the mouse position and then run frames, since the effects are read after
 * stepping the world. Expected values follow from speeds multiplied by the fixed frame time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/DialInteractable.h"
#include "interaction/GrabInteractable.h"
#include "interaction/Hand.h"
#include "interaction/HandAnimator.h"
#include "interaction/HandModel.h"
#include "interaction/Interactor.h"
#include "interaction/SimulatedHeadset.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/xr/CameraRig.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/xr/DesktopHeadset.h"
#include "platform/xr/Headset.h"

using namespace tower;
using engine::KeyCode;
using engine::MouseButton;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float Frame = 0.02f;

// Holds a world with input, physics, the simulated headset and an equipped rig. The pointers refer
// to objects belonging to the world and are valid only as long as it lives.
struct DesktopWorld {
    engine::World world;
    engine::Input* input = nullptr;
    xr::DesktopHeadset* desktop = nullptr;
    xr::CameraRig* rig = nullptr;
    Hand* right = nullptr;

    DesktopWorld() {
        input = world.AddSystem<engine::Input>();
        world.AddSystem<engine::PhysicsWorld>();
        // The headset is in place before the rig is built, and the rig before it is equipped,
        // because the hand looked up below sits on the rig's controller anchor.
        desktop = &SimulatedHeadset::Install(world);
        rig = xr::CameraRig::Build(world, xr::RigLayout::Quest);
        SimulatedHeadset::EquipRig(world, *rig);
        right = rig->ControllerAnchor(xr::Hand::Right)->GetGameObject()->GetComponent<Hand>();
        world.Step(Frame);
    }
    Interactor* RightInteractor() const { return right->m_grabber; }
    // Reads the position at the moment of the call. Something placed there stays behind when the
    // hand moves on.
    Vector3 RightGrip() const { return RightInteractor()->m_gripTransform->Position(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(Frame);
    }
    // Keeps the key down for the given frames and runs one more after letting go, so the release
    // is processed too. Movement counts only the frames with the key down.
    void Hold(KeyCode key, int frames) {
        input->PressKey(key);
        Frames(frames);
        input->ReleaseKey(key);
        Frames(1);
    }
    // Makes a cube of edge 0.05 and adds T last, after the collider and the optional body, so both
    // already exist when T is added.
    template <class T>
    T* Place(const std::string& name, Vector3 position, bool withBody) {
        engine::World::ConstructionScope scope(world);
        engine::GameObject* object = world.CreateGameObject(name);
        object->GetTransform()->SetPosition(position);
        // Without gravity the object stays where it was put until a hand takes it, and a throw
        // keeps its speed.
        if (withBody) object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.05f, 0.05f, 0.05f});
        return object->AddComponent<T>();
    }
};

/// Records which colliders touched it.
class ButtonProbe : public engine::Component {
public:
    std::vector<std::string> touchedBy;
    // One entry for each contact that begins, in order, so the front is the collider that arrived
    // first.
    void OnTriggerEnter(engine::Collider* other) override { touchedBy.push_back(other->Name()); }
};

}  // namespace

TEST(SimulatedHeadset, TheMouseTurnsTheHeadAndTheHandsStayInFrontOfIt) {
    DesktopWorld w;
    // MoveMouse takes a position, not a distance, so this sets the starting point. The move to 200
    // then turns the head by 30 degrees, or 0.15 degrees a unit.
    w.input->MoveMouse({0, 0});
    w.Frames(1);
    w.input->MoveMouse({200, 0});
    w.Frames(1);
    EXPECT_NEAR(w.desktop->Yaw(), 30.0f, 1e-3f);
    const engine::Transform* head = w.rig->Head();
    EXPECT_NEAR(Quaternion::Angle(head->Rotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 0.01f);
    const Vector3 hand = w.rig->ControllerAnchor(xr::Hand::Right)->Position();
    // Undoing the head's rotation brings the hand into head space, where its offset must be the
    // same however far the head has turned.
    const Vector3 local = Quaternion::Inverse(head->Rotation()) * (hand - head->Position());
    EXPECT_NEAR((local - w.desktop->HandOffset(xr::Hand::Right)).magnitude(), 0.0f, 1e-4f);
    EXPECT_GT(local.z, 0.3f) << "in front of the eyes";

    // Forward key on the left hand only.
    const Vector3 before = w.desktop->HandOffset(xr::Hand::Left);
    // Shift stays down around the whole Hold, so that W moves the left hand. At 0.5 m/s, ten
    // frames of 0.02 s make 0.1 m, while the right hand keeps its offset.
    w.input->PressKey(KeyCode::LeftShift);
    w.Hold(KeyCode::W, 10);
    w.input->ReleaseKey(KeyCode::LeftShift);
    EXPECT_NEAR(w.desktop->HandOffset(xr::Hand::Left).z - before.z, 0.5f * 10 * Frame, 1e-3f);
    EXPECT_NEAR(w.desktop->HandOffset(xr::Hand::Right).z, 0.45f, 1e-5f);
}

TEST(SimulatedHeadset, GrabAndThrowABlock) {
    DesktopWorld w;
    auto* block = w.Place<GrabInteractable>("block", w.RightGrip(), true);
    w.Frames(2);
    // Checked before the grab, so a failure here points to the contact and not to the grip.
    ASSERT_EQ(w.RightInteractor()->Candidates().size(), 1u) << "the grab volume touches it";
    w.input->PressMouseButton(MouseButton::Left);
    w.Frames(3);
    ASSERT_EQ(w.RightInteractor()->interactedObject(), block);

    // Swing the hand to the right and let go mid-swing.
    w.input->PressKey(KeyCode::RightArrow);
    w.Frames(15);
    // The arrow key is still down, so the hand is moving at the moment of release. Letting the key
    // go first would stop the hand and spoil the throw.
    w.input->ReleaseMouseButton(MouseButton::Left);
    w.Frames(3);
    w.input->ReleaseKey(KeyCode::RightArrow);
    EXPECT_EQ(w.RightInteractor()->interactedObject(), nullptr);
    const Vector3 v = block->GetComponent<engine::Rigidbody>()->Velocity();
    // 0.5 times 1.5 gives 0.75 m/s. The tolerance leaves room for how the hand's speed is
    // measured.
    EXPECT_NEAR(v.x, 0.5f * 1.5f, 0.05f) << "hand speed 0.5 m/s times the throw scale";
}

TEST(SimulatedHeadset, TheFingertipPressesAButton) {
    DesktopWorld w;
    const engine::Transform* tip = w.world.Find(std::string(HandModel::RightFingertipName))->GetTransform();
    engine::GameObject* button = w.world.CreateGameObject("button");
    button->SetLayer(engine::NameToLayer("Button"));
    // The centre is 0.1 ahead of the fingertip and the near side 0.09, so nothing touches at
    // first. Twelve frames of W at 0.5 m/s carry the hand 0.12 forward, into the button.
    button->GetTransform()->SetPosition(tip->Position() + Vector3{0, 0, 0.1f});
    auto* trigger = button->AddComponent<engine::BoxCollider>();
    trigger->SetSize({0.04f, 0.04f, 0.02f});
    trigger->SetIsTrigger(true);
    auto* probe = button->AddComponent<ButtonProbe>();
    w.Frames(2);
    EXPECT_TRUE(probe->touchedBy.empty());
    w.Hold(KeyCode::W, 12);
    ASSERT_FALSE(probe->touchedBy.empty());
    // Only the first contact is named, as other colliders of the hand may follow.
    EXPECT_EQ(probe->touchedBy.front(), "coll:b_r_index3");
    EXPECT_EQ(w.RightInteractor()->GetGameObject(), button->GetWorld().Find("CustomHandRight"));
    EXPECT_TRUE(w.RightInteractor()->Candidates().empty()) << "the fingertip is no grab volume";
}

TEST(SimulatedHeadset, TwistingTheHandTurnsADial) {
    DesktopWorld w;
    auto* dial = w.Place<DialInteractable>("dial", w.RightGrip(), false);
    // The dial turns about z, the axis the hand twists around here, and its limit of 270 is far
    // above the 30 degrees used, so clamping plays no part.
    dial->LocalRotationAxis = {0, 0, 1};
    dial->LocalAxisStart = {1, 0, 0};
    dial->RotationAngleMaximum = 270;
    w.Frames(2);
    w.input->PressMouseButton(MouseButton::Left);
    w.Frames(3);
    ASSERT_TRUE(dial->isSelected);
    // Puts the mouse at a known position before R is pressed, so the first step of the loop counts
    // as exactly 20 units.
    w.input->MoveMouse({0, 0});
    // While R is down, sideways mouse movement twists the hand instead of turning the head.
    w.input->PressKey(KeyCode::R);
    w.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        w.input->MoveMouse({-20.0f * static_cast<float>(i), 0});  // 3 degrees of twist a frame
        w.Frames(1);
    }
    w.Frames(2);
    EXPECT_NEAR(w.desktop->HandTwist(xr::Hand::Right), 30.0f, 1e-3f);
    // The dial follows the twist one to one: ten steps of 3 degrees make 30. Its tolerance is
    // wider than that of the twist itself, since it is turned through the grabbing hand.
    EXPECT_NEAR(dial->CurrentAngle(), 30.0f, 0.5f);
    EXPECT_NEAR(w.desktop->Yaw(), 0.0f, 1e-5f) << "the head stays put while twisting";
}

TEST(Hand, FollowsTheControllerAndGrowsItsFistColliders) {
    DesktopWorld w;
    HandAnimator* animator = w.right->m_animator;
    // With no input the hand rests pointing, its fingers open and its solid collider off. Later
    // checks measure changes from this state.
    w.Frames(5);
    EXPECT_TRUE(w.right->IsPointing());
    EXPECT_FLOAT_EQ(w.right->PointBlend(), 1.0f);
    EXPECT_NEAR(animator->Curl(HandAnimator::Middle), 0.0f, 1e-6f);
    EXPECT_FALSE(w.right->CollisionEnabled());

    // A fist with nothing in reach: fingers close, the solid collider grows over about a second.
    w.input->PressMouseButton(MouseButton::Left);
    w.Frames(1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Flex"), 1.0f);
    EXPECT_FALSE(w.right->IsPointing()) << "a closed hand touches the trigger";
    // One frame of 0.02 s at 20 per second takes off 0.4, leaving 0.6.
    EXPECT_NEAR(w.right->PointBlend(), 1.0f - 20.0f * Frame, 1e-5f) << "blends away at 20 per second";
    EXPECT_TRUE(w.right->CollisionEnabled());
    ASSERT_EQ(w.right->Colliders().size(), 1u);
    const engine::Collider* knuckles = w.right->Colliders().front();
    EXPECT_TRUE(knuckles->Enabled());
    w.Frames(24);
    // The scale starts at 0.01 and grows by 1 per second. The press frame counts as well, so 1 +
    // 24 frames give 0.01 + 0.5 = 0.51.
    EXPECT_NEAR(knuckles->GetTransform()->LocalScale().x, 0.01f + 25 * Frame, 1e-4f);
    w.Frames(40);
    // 65 frames would come to 1.31 without a limit; the growth stops at full size.
    EXPECT_FLOAT_EQ(knuckles->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_NEAR(animator->Curl(HandAnimator::Middle), 1.0f, 1e-6f);

    w.input->ReleaseMouseButton(MouseButton::Left);
    w.Frames(1);
    EXPECT_FALSE(w.right->CollisionEnabled());
    EXPECT_FALSE(knuckles->Enabled());
    // Opening the hand sets the collider back to its small start size at once instead of shrinking
    // it, so the next fist grows from the beginning.
    EXPECT_FLOAT_EQ(knuckles->GetTransform()->LocalScale().x, 0.01f);

    // Called directly and with no frame in between, so the palm has to change within the call
    // itself.
    w.right->OnInputFocusLost();
    auto* palm = w.right->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(palm->Enabled());
    w.right->OnInputFocusAcquired();
    EXPECT_TRUE(palm->Enabled());
}

TEST(SimulatedHeadset, MouseLookHasNoBoundsAndRestsWhileTheWindowHasLetTheCursorGo) {
    DesktopWorld w;
    ASSERT_TRUE(w.input->CursorCaptureWanted());
    // Far beyond any screen's edge: a whole turn and a quarter.
    for (int i = 1; i <= 75; ++i) {
        // 75 steps of 40 make 3000 units, or 450 degrees at 0.15 a unit.
        w.input->MoveMouse({40.0f * static_cast<float>(i), 0});
        w.Frames(1);
    }
    // Yaw is kept without wrapping at 360. The head's rotation, compared next, is the same as for
    // 90 degrees.
    EXPECT_NEAR(w.desktop->Yaw(), 450.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(w.rig->Head()->Rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);

    // Esc in the window: the cursor moves over the desktop, the head stays.
    w.input->SetCursorCaptured(false);
    w.Frames(1);
    // Moves both x, from 3000 back to 0, and y. If uncaptured movement counted, yaw and pitch
    // would both change.
    w.input->MoveMouse({0, 500});
    w.Frames(1);
    EXPECT_NEAR(w.desktop->Yaw(), 450.0f, 1e-2f);
    EXPECT_NEAR(w.desktop->Pitch(), 0.0f, 1e-4f);
    w.input->SetCursorCaptured(true);
    // Negative y looks down. 1000 units alone would be 150 degrees, so the result is expected to
    // stop at PitchLimit.
    w.input->MoveMouse({0, -1000});
    w.Frames(1);
    EXPECT_NEAR(w.desktop->Pitch(), xr::DesktopHeadset::PitchLimit, 1e-4f) << "looking down stops at the limit";
}

// Button::Start is the menu button. Only M may press it, so Esc stays free for its other uses.
TEST(SimulatedHeadset, TheMenuIsMAndEscIsLeftToTheWindowAndTheBackKey) {
    struct Case {
        const char* name;
        KeyCode key;
        bool menu;
    };
    const Case cases[] = {{"M", KeyCode::M, true}, {"Esc", KeyCode::Escape, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopWorld w;
        w.input->PressKey(c.key);
        w.Frames(1);
        EXPECT_EQ(w.world.GetSystem<xr::Headset>()->Get(xr::Button::Start), c.menu);
    }
}

TEST(Hand, HidesWhileTheWindowHasNoFocusAndComesBackWithIt) {
    DesktopWorld w;
    auto* palm = w.right->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(palm->Enabled());
    // Takes the loss of focus through Input and the headset to the hand, where the Hand test above
    // calls the two callbacks itself.
    w.input->SetFocus(false);
    w.Frames(1);
    EXPECT_FALSE(w.world.GetSystem<xr::Headset>()->HasInputFocus());
    EXPECT_FALSE(palm->Enabled());
    w.Frames(3);
    EXPECT_FALSE(palm->Enabled()) << "stays hidden while the focus is away";
    w.input->SetFocus(true);
    w.Frames(1);
    EXPECT_TRUE(palm->Enabled());
}
