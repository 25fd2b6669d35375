/*
 * Drives a Headset from a scripted source and checks what comes out: button presses and releases,
 * analogue values, the poses of the camera rig and controller velocity. The script is owned by the
 * headset system in the world, while the test keeps a raw pointer to change the input between
 * steps. Input has to be set before the step that should report it. Vibration runs the other way,
 * from the headset to the script, and is checked without a step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/World.h"
#include "platform/xr/CameraRig.h"
#include "platform/xr/Headset.h"
#include "platform/xr/ScriptedHeadset.h"

using namespace xr;
using engine::Quaternion;
using engine::Vector3;

namespace {

struct HeadsetWorld {
    engine::World world;
    ScriptedHeadset* script = nullptr;
    Headset* headset = nullptr;

    HeadsetWorld() {
        auto source = std::make_unique<ScriptedHeadset>();
        // Taken before the move below, which leaves `source` empty.
        script = source.get();
        headset = world.AddSystem<Headset>(std::move(source));
    }
};

}  // namespace

TEST(Headset, PressesAndReleasesAreReportedInTheirFrameOnly) {
    HeadsetWorld w;
    w.script->SetButton(Hand::Right, Button::Start, true);
    w.world.Step(0.016f);
    EXPECT_TRUE(w.headset->GetDown(Button::Start));
    EXPECT_TRUE(w.headset->Get(Button::Start, Hand::Right));
    EXPECT_FALSE(w.headset->Get(Button::Start, Hand::Left));
    w.world.Step(0.016f);
    EXPECT_FALSE(w.headset->GetDown(Button::Start)) << "held, not pressed again";
    EXPECT_TRUE(w.headset->Get(Button::Start));
    w.script->SetButton(Hand::Right, Button::Start, false);
    w.world.Step(0.016f);
    EXPECT_TRUE(w.headset->GetUp(Button::Start, Hand::Right));

    // The value 0.5 must arrive unchanged although it is too small to count as a press, while 0.7
    // on the stick is enough for ThumbstickUp.
    w.script->SetIndexTrigger(Hand::Left, 0.5f);
    w.script->SetThumbstick(Hand::Left, {0, 0.7f});
    w.world.Step(0.016f);
    EXPECT_FALSE(w.headset->Get(Button::IndexTrigger, Hand::Left)) << "below the press threshold";
    EXPECT_FLOAT_EQ(w.headset->Controller(Hand::Left).indexTrigger, 0.5f);
    EXPECT_TRUE(w.headset->GetDown(Button::ThumbstickUp, Hand::Left));
    // The stick is still at 0.7, so only the lost connection can clear the button.
    w.script->SetConnected(Hand::Left, false);
    w.world.Step(0.016f);
    EXPECT_FALSE(w.headset->Get(Button::ThumbstickUp, Hand::Left)) << "a lost controller presses nothing";
}

TEST(Headset, RigFollowsTrackingAndVelocityFollowsPoses) {
    HeadsetWorld w;
    for (const RigLayout layout : {RigLayout::Pico, RigLayout::Quest}) {
        SCOPED_TRACE(layout == RigLayout::Pico ? "pico" : "quest");
        // Each layout gets its own world, so poses from the first cannot affect the velocity in
        // the second. The outer `w` serves only the vibration checks after the loop.
        engine::World world;
        auto source = std::make_unique<ScriptedHeadset>();
        ScriptedHeadset* script = source.get();
        Headset* headset = world.AddSystem<Headset>(std::move(source));
        CameraRig* rig = CameraRig::Build(world, layout);
        // Moves the rig off the origin to show that tracked poses are relative to it: the hand at
        // z 0.3 ends up at -1 + 0.3 = -0.7.
        rig->GetTransform()->SetPosition({0, 0, -1});
        const char* front = layout == RigLayout::Pico ? "Head/BothEye/[FrontUI]" : "TrackingSpace/CenterEyeAnchor/[FrontUI]";
        const char* rightGrip = layout == RigLayout::Pico ? "ControllerManager/PvrController1/gripTrans" : "CustomHandRight/gripTrans";
        ASSERT_NE(rig->GetTransform()->Find(front), nullptr);
        ASSERT_EQ(rig->GetTransform()->Find(rightGrip), rig->Grip(Hand::Right));

        script->SetHeadPose({0, 1.7f, 0}, Quaternion::Euler(0, 90, 0));
        script->SetControllerPose(Hand::Right, {0.2f, 1.0f, 0.3f}, Quaternion::identity());
        world.Step(0.02f);
        const Vector3 frontPos = rig->GetTransform()->Find(front)->Position();
        EXPECT_NEAR(frontPos.x, FrontUiDistance, 1e-4f);  // looking along +x
        EXPECT_NEAR(frontPos.y, 1.7f, 1e-4f);
        EXPECT_NEAR(frontPos.z, -1.0f, 1e-4f);
        EXPECT_NEAR(rig->Grip(Hand::Right)->Position().z, -0.7f, 1e-4f);

        script->SetControllerPose(Hand::Right, {0.2f, 1.1f, 0.3f}, Quaternion::identity());
        world.Step(0.02f);
        // Velocity comes from the change of pose over the step: (1.1 - 1.0) / 0.02 = 5.
        EXPECT_NEAR(headset->LocalControllerVelocity(Hand::Right).y, 5.0f, 1e-3f);
        // The pose stays where it is in the next step, so a velocity taken from poses would be 0;
        // reading 1 shows that the scripted velocity wins.
        script->SetControllerVelocity(Hand::Right, Vector3{1, 0, 0});
        world.Step(0.02f);
        EXPECT_FLOAT_EQ(headset->LocalControllerVelocity(Hand::Right).x, 1.0f);
    }
    w.headset->SetVibration(Hand::Left, {1.0f, 0.5f});
    EXPECT_FLOAT_EQ(w.script->LastVibration(Hand::Left).amplitude, 0.5f);
    EXPECT_FLOAT_EQ(w.headset->GetVibration(Hand::Left).frequency, 1.0f);
    EXPECT_FLOAT_EQ(w.headset->GetVibration(Hand::Right).amplitude, 0.0f);
}
