/*
 * Drives a dial, a slider and a wheel with the right hand and checks how its movement becomes an
 * angle or a distance. Most tests follow the same order: place the hand, touch, grip, move, step
 * the world and release. They cover limits, snapping during the movement or on release, the events
 * raised, and turns that add up over several grabs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InteractionWorld.h"
#include "interaction/AxisDragInteractable.h"
#include "interaction/DialInteractable.h"
#include "interaction/RotationInteractable.h"

using namespace tower;
using engine::Quaternion;
using engine::Vector3;
using tower::testing::Frame;
using tower::testing::InteractionWorld;

namespace {

// Dial and wheel are placed exactly here and HandAt circles the same point, so the degrees passed
// to HandAt are the angle the control should see.
const Vector3 Pivot{0.0f, 1.0f, 1.0f};

/// Where the hand goes to stand at `degrees` about +y from the dial's +x, 0.2 m out.
Vector3 HandAt(float degrees) { return Pivot + Quaternion::AngleAxis(degrees, Vector3::up()) * Vector3{0.2f, 0, 0}; }

}  // namespace

TEST(DialInteractable, AnglesPastTheMaximumGoToTheNearerEnd) {
    struct Case {
        float raw;
        float expected;
    };
    // With a maximum of 270 the forbidden gap runs from 270 to 360, and its middle is 315. So 314
    // goes back to 270 while 316 goes on to 0; 315 itself is not pinned down.
    const Case cases[] = {{100, 100}, {270, 270}, {300, 270}, {314, 270}, {316, 0}, {330, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_FLOAT_EQ(DialInteractable::ClampToRange(c.raw, 270.0f), c.expected);
    }
}

// Without steps the angle follows the hand up to the limits and raises no step event. With 180
// degrees in 4 steps a step is 45: a hand at 100 is 100 / 45 = 2.2 steps, which rounds to step 2
// and an angle of 90.
TEST(DialInteractable, PullModeClampsAndSnapsWhileTurning) {
    struct Case {
        const char* name;
        float maximum;
        int steps;
        float handDegrees;
        float angle;
        std::vector<int> stepEvents;
    };
    const Case cases[] = {
        {"300 past a 270 maximum", 270, 0, 300, 270, {}},
        {"330 past a 270 maximum", 270, 0, 330, 0, {}},
        {"inside the range", 270, 0, 120, 120, {}},
        {"hand at 100 of four 45-degree steps", 180, 4, 100, 90, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractionWorld w;
        auto* dial = w.MakeBox<DialInteractable>("dial", Pivot, false);
        dial->DialType = DialInteractable::InteractionType::ControllerPull;
        dial->RotationAngleMaximum = c.maximum;
        dial->Steps = c.steps;
        dial->SnapOnRelease = false;
        std::vector<int> steps;
        dial->OnDialStepChanged.Add([&](int s) { steps.push_back(s); });
        w.world.Step(Frame);
        // The hand takes hold at 0 degrees, on the dial's +x, so the angle it moves to afterwards
        // is also the angle the dial is expected to show.
        w.right->GetTransform()->SetPosition(HandAt(0));
        w.Touch(w.right, dial);
        w.Grip(w.right, 1.0f);
        ASSERT_TRUE(dial->isSelected);
        w.right->GetTransform()->SetPosition(HandAt(c.handDegrees));
        // The hand stays still for four frames, yet the step event may come just once: it marks a
        // change of step, not a frame spent on one.
        for (int i = 0; i < 4; ++i) w.world.Step(Frame);
        EXPECT_NEAR(dial->CurrentAngle(), c.angle, 0.01f);
        EXPECT_EQ(steps, c.stepEvents);
        // The dial shows the snapped angle.
        const Vector3 shown = dial->GetTransform()->TransformDirection(dial->LocalAxisStart);
        EXPECT_NEAR(Vector3::Angle(shown, (HandAt(c.angle) - Pivot).normalized()), 0.0f, 0.1f);
        // The helper object exists only during the grab and must go on release, or repeated grabs
        // would pile them up. The start copy is meant to remain.
        EXPECT_NE(w.world.Find("TEMP_DialSyncTransform"), nullptr);
        w.Grip(w.right, 0.0f);
        EXPECT_EQ(w.world.Find("TEMP_DialSyncTransform"), nullptr);
        EXPECT_NE(w.world.Find("Dial_Start_Copy"), nullptr);
    }
}

// `SnapOnRelease` is left at its default. While held the dial stays at 120 with no event; on
// release 120 / 45 = 2.67 rounds to step 3, so the angle becomes 135 and the single event carries
// 3.
TEST(DialInteractable, SnapOnReleaseRoundsToTheNearestStep) {
    InteractionWorld w;
    auto* dial = w.MakeBox<DialInteractable>("dial", Pivot, false);
    dial->DialType = DialInteractable::InteractionType::ControllerPull;
    dial->RotationAngleMaximum = 180;
    dial->Steps = 4;
    std::vector<int> steps;
    dial->OnDialStepChanged.Add([&](int s) { steps.push_back(s); });
    w.world.Step(Frame);
    w.right->GetTransform()->SetPosition(HandAt(0));
    w.Touch(w.right, dial);
    w.Grip(w.right, 1.0f);
    w.right->GetTransform()->SetPosition(HandAt(120));
    for (int i = 0; i < 4; ++i) w.world.Step(Frame);
    EXPECT_NEAR(dial->CurrentAngle(), 120.0f, 0.01f) << "continuous while held";
    EXPECT_TRUE(steps.empty());
    w.Grip(w.right, 0.0f);
    EXPECT_NEAR(dial->CurrentAngle(), 135.0f, 0.01f);
    EXPECT_EQ(steps, (std::vector<int>{3}));
    EXPECT_EQ(dial->CurrentStep(), 3);
}

TEST(AxisDragInteractable, SnapsWhileDraggingAndStopsAtTheEnd) {
    InteractionWorld w;
    auto* slider = w.MakeBox<AxisDragInteractable>("slider", {0.3f, 1.3f, 0.0f}, false);
    slider->AxisLength = -0.3f;             // reversed: travels along -x
    slider->LocalAxis = {-1.0f, 0.0f, 0.0f};  // so, after the fix-up, along +x
    slider->Steps = 3;
    slider->SnapOnlyOnRelease = false;
    std::vector<int> stepEvents;
    std::vector<float> distances;
    slider->OnDragStep.Add([&](int s) { stepEvents.push_back(s); });
    slider->OnDragDistance.Add([&](float d) { distances.push_back(d); });
    w.world.Step(Frame);
    // The negative length and the negative axis cancel out, so the end lies at 0.3 + 0.3 = 0.6 in
    // x.
    EXPECT_NEAR((slider->EndPoint() - Vector3{0.6f, 1.3f, 0.0f}).magnitude(), 0.0f, 1e-5f);
    w.Touch(w.right, slider);
    w.Grip(w.right, 1.0f);
    // The hand moves 50 * 0.01 = 0.5 in all, 0.2 beyond the slider's travel of 0.3. With 3 steps
    // the slider may rest only at multiples of 0.1, which the division and rounding below check on
    // each frame.
    for (int i = 0; i < 50; ++i) {
        w.right->GetTransform()->SetPosition(w.right->GetTransform()->Position() + Vector3{0.01f, 0, 0});
        w.world.Step(Frame);
        const float travelled = slider->GetTransform()->Position().x - 0.3f;
        EXPECT_NEAR(travelled / 0.1f, std::round(travelled / 0.1f), 1e-3f) << "moves in jumps of 0.1";
    }
    EXPECT_NEAR(slider->GetTransform()->Position().x, 0.6f, 1e-5f) << "pulled past its end it stays at the end";
    // Each step is reported once on the way, although the slider spends many frames on it and the
    // hand keeps pulling after the last.
    EXPECT_EQ(stepEvents, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(slider->CurrentStep(), 3);
    ASSERT_FALSE(distances.empty());
    EXPECT_NEAR(distances.back(), 0.3f, 1e-5f);
}

TEST(AxisDragInteractable, SnapOnReleaseAndReturnWhenFree) {
    InteractionWorld w;
    auto* slider = w.MakeBox<AxisDragInteractable>("slider", {0.3f, 1.3f, 0.0f}, false);
    slider->AxisLength = 0.3f;
    slider->Steps = 3;
    slider->ReturnOnFree = true;
    slider->ReturnSpeed = 1.0f;
    std::vector<int> stepEvents;
    slider->OnDragStep.Add([&](int s) { stepEvents.push_back(s); });
    w.world.Step(Frame);
    w.Touch(w.right, slider);
    w.Grip(w.right, 1.0f);
    // A step is 0.1 long, so 0.17 is 1.7 steps: the index rounds to 2 while the slider itself
    // stays unsnapped at 0.3 + 0.17 = 0.47.
    w.right->GetTransform()->SetPosition(w.right->GetTransform()->Position() + Vector3{0.17f, 0, 0});
    w.world.Step(Frame);
    EXPECT_NEAR(slider->GetTransform()->Position().x, 0.47f, 1e-4f) << "continuous while held";
    EXPECT_EQ(stepEvents, (std::vector<int>{2})) << "the step index still counts";
    w.script->SetHandTrigger(xr::Hand::Right, 0.0f);
    w.world.Step(Frame);  // the grip is read in the next physics step
    w.world.Step(Frame);
    // Released at 0.17 of travel: snapped to 0.2, then gliding back at 1 m/s.
    EXPECT_LT(slider->GetTransform()->Position().x, 0.5f);
    // The lower bound shows that it is gliding rather than jumping back, and the upper one that it
    // has already left the snapped position at 0.5.
    EXPECT_GT(slider->GetTransform()->Position().x, 0.45f);
    // At most 0.2 of travel is left, which takes 0.2 s at this speed, so twenty frames have to
    // last at least that long. The slider must then stop at its start without overshooting.
    for (int i = 0; i < 20; ++i) w.world.Step(Frame);
    EXPECT_NEAR(slider->GetTransform()->Position().x, 0.3f, 1e-5f);
}

// After a full turn the hand is back where it began, so its position alone cannot tell 360 degrees
// from 0. The wheel has to add up the small changes, here 10 degrees a frame.
TEST(RotationInteractable, TwoTurnsAccumulateSevenHundredTwentyDegrees) {
    InteractionWorld w;
    engine::GameObject* mount = w.world.CreateGameObject("mount");
    RotationInteractable* wheel = nullptr;
    {
        engine::World::ConstructionScope scope(w.world);
        engine::GameObject* object = w.world.CreateGameObject("wheel", mount->GetTransform());
        object->GetTransform()->SetPosition(Pivot);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        wheel = object->AddComponent<RotationInteractable>();
    }
    w.world.Step(Frame);
    w.right->GetTransform()->SetPosition(HandAt(0));
    w.Touch(w.right, wheel);
    w.Grip(w.right, 1.0f);
    ASSERT_TRUE(wheel->isSelected);
    for (int i = 1; i <= 36; ++i) {
        w.right->GetTransform()->SetPosition(HandAt(i * 10.0f));
        w.world.Step(Frame);
    }
    w.Grip(w.right, 0.0f);
    EXPECT_NEAR(wheel->OutAngle(), 360.0f, 0.05f);
    // The second grab starts where the first ended, with the hand at 360, so the next 36 moves add
    // exactly another turn to the angle kept through the release.
    w.Touch(w.right, wheel);
    w.Grip(w.right, 1.0f);
    for (int i = 1; i <= 36; ++i) {
        w.right->GetTransform()->SetPosition(HandAt(i * 10.0f));
        w.world.Step(Frame);
    }
    EXPECT_NEAR(wheel->OutAngle(), 720.0f, 0.1f) << "continues from the last grab";
    // Back the other way.
    for (int i = 35; i >= 27; --i) {
        w.right->GetTransform()->SetPosition(HandAt(i * 10.0f));
        w.world.Step(Frame);
    }
    EXPECT_NEAR(wheel->OutAngle(), 630.0f, 0.1f);
}
