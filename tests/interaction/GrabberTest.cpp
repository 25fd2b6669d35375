/*
 * Checks how a hand picks up, carries, passes on and throws objects while a scripted headset
 * supplies pose, grip and velocity. Contact is reported by calling the hand's trigger method
 * directly, so an object can be grabbed without being near the hand. A test sets the script, steps
 * a few frames so the values reach the hand, and only then compares transforms. Most tests use
 * Grabber with Grabbable; the last one uses the Interactor hands of InteractionWorld with
 * OffsetGrabbable.
 */
#include <gtest/gtest.h>

#include "VectorNear.h"
#include "InteractionWorld.h"
#include "interaction/Grabbable.h"
#include "interaction/Grabber.h"
#include "interaction/OffsetGrabbable.h"
#include "platform/xr/CameraRig.h"

using namespace tower;
using engine::Quaternion;
using engine::Vector3;
using tower::testing::Frame;
using tower::testing::InteractionWorld;

namespace {

// Adds a tracking space that is both shifted and turned a quarter about y. Controller x then lies
// along world z, so code that mixes up tracking and world axes gives a visibly wrong result.
struct GrabberWorld : InteractionWorld {
    engine::Transform* space = nullptr;

    GrabberWorld() {
        space = world.CreateGameObject("TrackingSpace")->GetTransform();
        space->SetPositionAndRotation({0, 0, 2}, Quaternion::Euler(0, 90, 0));
    }

    // The hand becomes a child of the tracking space, and its controller is chosen before the
    // construction scope closes. The body is kinematic because the hand is placed by the
    // controller pose, not by forces.
    Grabber* MakeGrabber(xr::Hand hand) {
        engine::World::ConstructionScope scope(world);
        engine::GameObject* object = world.CreateGameObject(hand == xr::Hand::Left ? "GrabberLeft" : "GrabberRight", space);
        object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* grabber = object->AddComponent<Grabber>();
        grabber->m_controller = hand;
        return grabber;
    }

    Grabbable* MakeGrabbable(Vector3 position) {
        engine::World::ConstructionScope scope(world);
        engine::GameObject* object = world.CreateGameObject("grabbable");
        object->GetTransform()->SetPosition(position);
        // Without gravity a released object keeps its throw speed. One frame of ordinary gravity
        // would add about 0.2 m/s, far over the 1e-3 tolerance of the throw check.
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        return object->AddComponent<Grabbable>();
    }

    // Contact comes first, so the object is already a candidate when the grip closes. The two
    // frames give the new grip time to be read. The grip stays at the given value afterwards, so
    // the hand keeps squeezing until a test lowers it.
    void Squeeze(Grabber* grabber, Grabbable* grabbable, float grip) {
        grabber->OnTriggerEnter(grabbable->GetComponent<engine::Collider>());
        script->SetHandTrigger(grabber->m_controller, grip);
        world.Step(Frame);
        world.Step(Frame);
    }
};

using test_support::ExpectNear;

}  // namespace

TEST(Grabber, FollowsTheControllerInItsTrackingSpaceAndThrowsInWorldAxes) {
    GrabberWorld w;
    Grabber* right = w.MakeGrabber(xr::Hand::Right);
    w.script->SetControllerPose(xr::Hand::Right, {0.5f, 1.0f, 0.0f}, Quaternion::identity());
    w.world.Step(Frame);
    w.world.Step(Frame);
    ExpectNear(right->GetTransform()->Position(), w.space->TransformPoint({0.5f, 1.0f, 0.0f}), 1e-4f);

    // Placed 0.3 above the hand on purpose: the grab must keep this offset and not pull the ball
    // into the hand. When the hand later rises from 1.0 to 1.2, the ball has to rise with it.
    Grabbable* ball = w.MakeGrabbable(right->GetTransform()->Position() + Vector3{0, 0.3f, 0});
    w.world.Step(Frame);
    w.Squeeze(right, ball, 1.0f);
    ASSERT_EQ(right->grabbedObject(), ball);
    EXPECT_TRUE(ball->GetComponent<engine::Rigidbody>()->IsKinematic());

    // Moves with the hand at its offset.
    w.script->SetControllerPose(xr::Hand::Right, {0.5f, 1.2f, 0.0f}, Quaternion::identity());
    w.world.Step(Frame);
    w.world.Step(Frame);
    ExpectNear(ball->GetTransform()->Position(), right->GetTransform()->Position() + Vector3{0, 0.3f, 0}, 1e-3f);

    // Released while the controller moves at 1 m/s along the tracking space's x.
    w.script->SetControllerVelocity(xr::Hand::Right, Vector3{1, 0, 0});
    // The velocity is already set when the grip opens, so it is there to be read at the moment of
    // release.
    w.script->SetHandTrigger(xr::Hand::Right, 0.0f);
    w.world.Step(Frame);
    w.world.Step(Frame);
    EXPECT_EQ(right->grabbedObject(), nullptr);
    auto* body = ball->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    // The speed stays 1 m/s, but its direction is turned with the tracking space. A throw that
    // used the controller's velocity unconverted would go along world x and fail.
    ExpectNear(body->Velocity(), w.space->TransformDirection({1, 0, 0}), 1e-3f);
}

TEST(Grabber, FollowsTheCameraRigsHandAnchorAndCarriesWhatItHolds) {
    for (const xr::RigLayout layout : {xr::RigLayout::Quest, xr::RigLayout::Pico}) {
        SCOPED_TRACE(layout == xr::RigLayout::Quest ? "quest" : "pico");
        InteractionWorld w;
        xr::CameraRig* rig = xr::CameraRig::Build(w.world, layout);
        rig->GetTransform()->SetPositionAndRotation({1, 0, 2}, Quaternion::Euler(0, 90, 0));
        // The rig lifts its tracking (a seated player's floor offset): only the anchors know it.
        engine::Transform* anchor = rig->HandAnchor(xr::Hand::Right);
        // Lifts the anchor's parent by 0.4. The hand made below hangs directly under the rig, so
        // it does not inherit this lift and has to take its pose from the anchor.
        anchor->Parent()->SetLocalPosition({0.0f, 0.4f, 0.0f});
        engine::GameObject* hand = nullptr;
        Grabber* grabber = nullptr;
        {
            engine::World::ConstructionScope scope(w.world);
            hand = w.world.CreateGameObject("GrabberRight", rig->GetTransform());
            hand->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            grabber = hand->AddComponent<Grabber>();
            grabber->m_controller = xr::Hand::Right;
        }
        w.script->SetControllerPose(xr::Hand::Right, {0.3f, 1.0f, 0.2f}, Quaternion::Euler(0, 30, 0));
        w.world.Step(Frame);
        w.world.Step(Frame);
        ExpectNear(hand->GetTransform()->Position(), anchor->Position(), 1e-4f);
        EXPECT_LT(Quaternion::Angle(hand->GetTransform()->Rotation(), anchor->Rotation()), 0.05f);
        // The right-hand point is where the hand would be if the lift were ignored. The lift of
        // 0.4 separates the two, and 0.3 leaves some margin.
        EXPECT_GT(Vector3::Distance(hand->GetTransform()->Position(), rig->GetTransform()->TransformPoint({0.3f, 1.0f, 0.2f})),
                  0.3f)
            << "not the controller pose in the hand's own parent";

        engine::GameObject* box = w.world.CreateGameObject("held");
        // The box starts exactly on the anchor, so its offset is zero and it must be on the anchor
        // again after the controller goes from 1.0 up to 1.3.
        box->GetTransform()->SetPosition(anchor->Position());
        box->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        box->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        auto* held = box->AddComponent<Grabbable>();
        w.world.Step(Frame);
        grabber->OnTriggerEnter(box->GetComponent<engine::Collider>());
        w.script->SetHandTrigger(xr::Hand::Right, 1.0f);
        w.world.Step(Frame);
        w.world.Step(Frame);
        ASSERT_EQ(grabber->grabbedObject(), held);
        w.script->SetControllerPose(xr::Hand::Right, {0.3f, 1.3f, 0.2f}, Quaternion::Euler(0, 30, 0));
        w.world.Step(Frame);
        w.world.Step(Frame);
        ExpectNear(box->GetTransform()->Position(), anchor->Position(), 1e-3f);
    }
}

TEST(Grabber, OffHandGrabIsAllowedOrSkipped) {
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "not allowed");
        GrabberWorld w;
        Grabber* right = w.MakeGrabber(xr::Hand::Right);
        Grabber* left = w.MakeGrabber(xr::Hand::Left);
        Grabbable* ball = w.MakeGrabbable({0, 3, 0});
        ball->m_allowOffhandGrab = allow;
        w.world.Step(Frame);
        w.Squeeze(right, ball, 1.0f);
        ASSERT_EQ(right->grabbedObject(), ball);
        // The right hand is still squeezing here. If the off-hand grab is allowed, the right hand
        // has to lose the ball without opening; if not, the left hand's squeeze must change
        // nothing.
        w.Squeeze(left, ball, 1.0f);
        EXPECT_EQ(left->grabbedObject(), allow ? ball : nullptr);
        EXPECT_EQ(right->grabbedObject(), allow ? nullptr : ball);
        EXPECT_EQ(ball->grabbedBy(), allow ? left : right);
        // Holds in both cases: the ball is in a hand either way, so passing it over must not leave
        // its body free.
        EXPECT_TRUE(ball->GetComponent<engine::Rigidbody>()->IsKinematic());
    }
}

TEST(Grabber, TheLeftHandMirrorsTheSnapOffset) {
    for (const xr::Hand hand : {xr::Hand::Right, xr::Hand::Left}) {
        SCOPED_TRACE(hand == xr::Hand::Left ? "left" : "right");
        GrabberWorld w;
        // Undoes the turn and shift of the tracking space, so the snap offset can be compared
        // directly along world x.
        w.space->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
        Grabber* grabber = w.MakeGrabber(hand);
        Grabbable* ball = w.MakeGrabbable({0, 3, 0});
        ball->m_snapPosition = true;
        engine::GameObject* offset = w.world.CreateGameObject("offset");
        offset->GetTransform()->SetPosition({0.1f, 0, 0});
        ball->m_snapOffset = offset->GetTransform();
        w.world.Step(Frame);
        w.Squeeze(grabber, ball, 1.0f);
        ASSERT_EQ(grabber->grabbedObject(), ball);
        // The same offset of 0.1 is used for both hands; the right hand keeps it and the left hand
        // flips its sign.
        const float x = hand == xr::Hand::Left ? -0.1f : 0.1f;
        ExpectNear(ball->GetTransform()->Position() - grabber->GetTransform()->Position(), {x, 0, 0}, 1e-3f);
    }
}

TEST(Grabbable, DestroyedWhileHeldIsReleasedFirst) {
    GrabberWorld w;
    Grabber* right = w.MakeGrabber(xr::Hand::Right);
    Grabbable* ball = w.MakeGrabbable({0, 3, 0});
    w.world.Step(Frame);
    w.Squeeze(right, ball, 1.0f);
    ASSERT_EQ(right->grabbedObject(), ball);
    // No frame runs between this call and the checks, so the release has to happen during the
    // destruction itself. The ball pointer must not be used after it.
    w.world.DestroyImmediate(ball->GetGameObject());
    EXPECT_EQ(right->grabbedObject(), nullptr);
    // The grab volume has to be on again, or the hand could not pick up anything else.
    EXPECT_TRUE(right->VolumeEnabled());
}

TEST(OffsetGrabbable, StaysWhereTheHandTookItAndTheAttachPointComesBack) {
    InteractionWorld w;
    // MakeHand uses the hand itself as attach point. A separate child lets the test see whether
    // the attach point's local position is restored, apart from the hand's own movement.
    engine::GameObject* attach = w.world.CreateGameObject("attach", w.right->GetTransform());
    attach->GetTransform()->SetLocalPosition({0, 0, 0.05f});
    w.right->m_AttachTransform = attach->GetTransform();
    auto* box = w.MakeBox<OffsetGrabbable>("box", InteractionWorld::Beside(w.right));
    // With no ease-in time, the position checked below is not a point part way through an ease.
    box->m_AttachEaseInTime = 0.0f;
    w.world.Step(Frame);
    // Beside() puts the box 0.3 above the hand, outside the grab volume. This offset is noted
    // before the grab and must still hold after the hand moves 0.1 along x.
    const Vector3 offset = box->GetTransform()->Position() - w.right->GetTransform()->Position();
    w.Touch(w.right, box);
    w.Grip(w.right, 1.0f);
    ASSERT_TRUE(box->isSelected);
    w.right->GetTransform()->SetPosition(w.right->GetTransform()->Position() + Vector3{0.1f, 0, 0});
    for (int i = 0; i < 3; ++i) w.world.Step(Frame);
    ExpectNear(box->GetTransform()->Position() - w.right->GetTransform()->Position(), offset, 1e-3f);
    w.Grip(w.right, 0.0f);
    // Compared exactly, without a tolerance, so any change the grab leaves in the attach point
    // fails the test.
    EXPECT_EQ(attach->GetTransform()->LocalPosition(), (Vector3{0, 0, 0.05f}));
}
