#include <gtest/gtest.h>

#include "VectorNear.h"
#include "InteractionWorld.h"
#include "interaction/GrabInteractable.h"
#include "platform/engine/math/Mathf.h"

using namespace tower;
using engine::Quaternion;
using engine::Vector3;
using tower::testing::Frame;
using tower::testing::InteractionWorld;

namespace {

using test_support::ExpectNear;

// The box starts 0.4 m from the right hand, beyond the 0.1 m grab volume, so the contact comes
// from Touch alone. The base constructor has already made both hands by then.
struct GrabWorld : InteractionWorld {
    GrabInteractable* box = nullptr;
    engine::Rigidbody* body = nullptr;

    explicit GrabWorld(Vector3 boxPosition = {0.3f, 1.0f, 0.4f}) {
        box = MakeBox<GrabInteractable>("box", boxPosition);
        body = box->GetComponent<engine::Rigidbody>();
        world.Step(Frame);
        Touch(right, box);
    }
    void MoveHand(Vector3 delta) {
        engine::Transform* hand = right->GetTransform();
        hand->SetPosition(hand->Position() + delta);
    }
};

}  // namespace

TEST(GrabInteractable, EasesOntoTheHandThenFollowsItExactly) {
    GrabWorld w;
    const Vector3 start = w.body->WorldCenterOfMass();
    const Vector3 hand = w.right->GetTransform()->Position();
    w.Grip(w.right, 1.0f);
    ASSERT_TRUE(w.box->isSelected);
    EXPECT_TRUE(w.body->IsKinematic());
    EXPECT_FALSE(w.body->UseGravity());

    // Part way through the ease the box is between where it was and the hand.
    for (int i = 0; i < 3; ++i) w.world.Step(Frame);
    // Grip ran two frames and the loop three, at most 0.1 s of the 0.15 s ease. From a start 0.4 m
    // away, the distance left must lie between 0.01 and 0.39 m.
    const Vector3 mid = w.body->WorldCenterOfMass();
    EXPECT_LT((mid - hand).magnitude(), (start - hand).magnitude() - 0.01f);
    EXPECT_GT((mid - hand).magnitude(), 0.01f);

    // Past 0.15 s it sits on the hand.
    for (int i = 0; i < 8; ++i) w.world.Step(Frame);
    ExpectNear(w.body->WorldCenterOfMass(), hand, 1e-4f);

    // From then on it follows exactly, without smoothing.
    w.MoveHand({0.2f, -0.1f, 0.05f});
    w.world.Step(Frame);
    w.world.Step(Frame);
    ExpectNear(w.body->WorldCenterOfMass(), w.right->GetTransform()->Position(), 1e-4f);
}

TEST(GrabInteractable, WithSmoothingATenthOfASecondCoversThreeQuarters) {
    GrabWorld w;
    w.box->m_AttachEaseInTime = 0.0f;
    w.box->m_SmoothPosition = true;
    w.Grip(w.right, 1.0f);
    for (int i = 0; i < 60; ++i) w.world.Step(Frame);
    const Vector3 before = w.box->targetWorldPosition();
    ExpectNear(before, w.right->GetTransform()->Position(), 1e-4f);
    w.MoveHand({1.0f, 0, 0});
    // The fraction is checked for one long frame of 0.1 s, not for five of 0.02 s. The earlier
    // frames brought the target onto the hand, so the full metre is still to be covered.
    w.world.Step(0.1f);
    ExpectNear(w.box->targetWorldPosition(), before + Vector3{0.75f, 0, 0}, 1e-4f);
}

TEST(GrabInteractable, ReleaseThrowsWithTheSmoothedHandVelocity) {
    struct Case {
        const char* name;
        GrabInteractable::Curve curve;
        float lastSpeed;  // hand speed in the two newest frames, m/s; 1 m/s before
        float throwSpeed;
    };
    // Frames of 0.04 s. Default curve: every sample in the window weighs 1. Linear curve: ages
    // 0, .04, ... .24 weigh 1, .84, .68, .52, .36, .20, .04 and the sample at .28 ends the window.
    const float linear = (4 * 1.0f + 4 * 0.84f + 0.68f + 0.52f + 0.36f + 0.2f + 0.04f) / 3.64f * 1.5f;
    // The throw is 1.5 times the weighted mean: 2 m/s leaves at 3. Steady motion gives the same
    // mean under both curves, so only the last case shows the weighting: 9.16 / 3.64 is about 2.52
    // m/s, which leaves at about 3.77.
    const Case cases[] = {
        {"steady 2 m/s, default curve", GrabInteractable::DefaultThrowCurve, 2.0f, 3.0f},
        {"steady 2 m/s, linear curve", [](float t) { return t; }, 2.0f, 3.0f},
        {"late speed-up, linear curve", [](float t) { return t; }, 4.0f, linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrabWorld w;
        w.box->m_ThrowSmoothingCurve = c.curve;
        w.Grip(w.right, 1.0f);
        const float steadySpeed = c.lastSpeed == 2.0f ? 2.0f : 1.0f;
        // Twelve frames of 0.04 s are 0.48 s, longer than the throw window, so no sample from the
        // resting hand is left in it at release.
        for (int i = 0; i < 12; ++i) {
            w.MoveHand({steadySpeed * 0.04f, 0, 0});
            w.world.Step(0.04f);
        }
        for (int i = 0; i < 2; ++i) {
            w.MoveHand({c.lastSpeed * 0.04f, 0, 0});
            w.world.Step(0.04f);
        }
        w.right->GrabEnd();
        ExpectNear(w.box->detachVelocity(), {c.throwSpeed, 0, 0}, 1e-3f);
        // The velocity is known right after GrabEnd, but the body is checked after one more frame.
        // The box was made without gravity, so its y velocity stays 0.
        w.world.Step(0.04f);
        EXPECT_FALSE(w.body->IsKinematic());
        ExpectNear(w.body->Velocity(), {c.throwSpeed, 0, 0}, 1e-3f);
    }
}

TEST(GrabInteractable, ReleaseWithoutSamplesAndReGrabInTheSameFrameDoNotThrow) {
    // A body that keeps its velocity while held, so a throw at the end of the frame would show.
    GrabWorld w;
    w.box->m_MovementType = Interactable::MovementType::VelocityTracking;
    w.box->Awake();
    w.Grip(w.right, 1.0f);
    for (int i = 0; i < 10; ++i) {
        w.MoveHand({0.04f, 0, 0});
        w.world.Step(Frame);
    }
    // Let go and take it again before the frame ends: no throw.
    w.box->OnSelectExit(w.right);
    // The hand moved 0.04 m per 0.02 s frame, or 2 m/s, which would throw at 3. Ten such frames do
    // not fill the window, so resting samples may pull the result down a little.
    EXPECT_GT(w.box->detachVelocity().x, 2.5f);
    w.box->OnSelectEnter(w.right);
    w.world.Step(Frame);
    EXPECT_LT(w.body->Velocity().magnitude(), 2.0f) << "still tracked, not thrown at 3 m/s";

    // Grabbed and released before a frame ran: every slot is empty, the throw is zero.
    GrabWorld fresh;
    fresh.box->OnSelectEnter(fresh.right);
    fresh.box->OnSelectExit(fresh.right);
    // Dividing by the total weight of no samples would give NaN, which would fail here.
    EXPECT_EQ(fresh.box->detachVelocity(), Vector3::zero());
}

TEST(GrabInteractable, VelocityTrackingTurnsTheShortWayRound) {
    GrabWorld w;
    w.box->m_MovementType = Interactable::MovementType::VelocityTracking;
    w.box->m_AttachEaseInTime = 0.0f;
    w.box->m_TrackPosition = false;
    w.box->Awake();  // the movement type is taken at creation
    w.right->GetTransform()->SetRotation(Quaternion::Euler(0, 270, 0));
    w.Grip(w.right, 1.0f);
    ASSERT_TRUE(w.box->isSelected);
    EXPECT_FALSE(w.body->IsKinematic());
    ASSERT_LT(Quaternion::Angle(w.body->Rotation(), Quaternion::identity()), 0.01f) << "not turned yet";
    // Clears any spin left from the grip, so the value read below comes from the single
    // ProcessInteractable call. No frame follows, so physics cannot change it first.
    w.body->SetAngularVelocity(Vector3::zero());
    w.box->ProcessInteractable();
    // A yaw of 270 degrees is 90 the other way: -1.571 rad over 0.02 s is -78.5 rad/s, and 0.95 of
    // that is -74.6. The long way round would give about +224.
    const float expected = -90.0f * 0.017453292f / Frame * 0.95f;
    ExpectNear(w.body->AngularVelocity(), {0, expected, 0}, 0.05f);
}

TEST(GrabInteractable, WithoutAttachTransformTheCentreOfMassGoesToTheHandAndTheParentComesBack) {
    InteractionWorld w;
    engine::GameObject* shelf = w.world.CreateGameObject("shelf");
    auto* box = w.MakeBox<GrabInteractable>("box", {0.5f, 1.2f, 0.3f});
    box->GetTransform()->SetParent(shelf->GetTransform(), true);
    box->m_AttachEaseInTime = 0.0f;
    w.world.Step(Frame);
    w.Touch(w.right, box);
    w.Grip(w.right, 1.0f);
    // While held the box has no parent, so moving the shelf could not drag it out of the hand.
    EXPECT_EQ(box->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(box->GetWorldAttachPosition(w.right), w.right->GetTransform()->Position());
    w.Grip(w.right, 0.0f);
    EXPECT_EQ(box->GetTransform()->Parent(), shelf->GetTransform());
}
