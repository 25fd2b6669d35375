/*
 * Drives rigidbodies through small worlds in fixed steps and compares their motion with
 * hand-calculated physics. Most tests set up a body, give it a velocity, force or target pose,
 * step the world, and then read the result from the Rigidbody, the Transform or both. Input such
 * as a force or a kinematic move is given before the step that should use it. The tests also cover
 * where the two poses may differ, how colliders change bodies with the hierarchy, and how bad
 * values are kept out of the simulation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace engine::testing;

TEST(Rigidbody, FallsUnderGravityWithDrag) {
    struct Case {
        const char* name;
        bool useGravity;
        float drag;
        float expectedSpeed;  // after 1 s, m/s: g (1 - e^(-drag t)) / drag
    };
    // With drag 1 the formula gives 9.81 * 0.632 = 6.20 m/s, with drag 4 it gives 2.45 * 0.982 =
    // 2.41 m/s. Without drag the formula would divide by zero, so those rows hold its limit, g *
    // t.
    const Case cases[] = {
        {"free fall", true, 0.0f, 9.81f},
        {"no gravity", false, 0.0f, 0.0f},
        {"drag 1/s", true, 1.0f, 9.81f * (1.0f - std::exp(-1.0f))},
        {"drag 4/s", true, 4.0f, 9.81f / 4.0f * (1.0f - std::exp(-4.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* body = MakeBall(world, "Ball", {0, 10, 0}, 0.1f)->GetComponent<Rigidbody>();
        body->SetUseGravity(c.useGravity);
        body->SetDrag(c.drag);
        world.StepFor(1.0f, Frame);
        // Falling is negative y, hence the sign. The tolerance of 0.196 m/s is the speed gained in
        // one 0.02 s step, which leaves room for stepwise integration.
        EXPECT_NEAR(-body->Velocity().y, c.expectedSpeed, 0.02f * 9.81f);
        // Distance = half of speed times time holds only for constant acceleration, so the cases
        // with drag are left out. Free fall gives about 4.9 m.
        if (c.drag == 0.0f) {
            EXPECT_NEAR(10.0f - body->GetTransform()->Position().y, 0.5f * c.expectedSpeed, 0.03f);
        }
    }
}

TEST(Rigidbody, KinematicMovesPushDynamicBodies) {
    World world;
    MakeGround(world);
    GameObject* pusher = MakeBox(world, "Pusher", {-0.5f, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
    auto* kinematic = pusher->GetComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    GameObject* crate = MakeBox(world, "Crate", {0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
    // Lets the crate settle on the ground first, so that the start position does not include any
    // settling.
    world.StepFor(0.5f, Frame);
    const float crateStart = crate->GetTransform()->Position().x;

    // 0.5 m/s along +x for 2 s: the pusher ends at x = 0.5, the crate in front of it.
    for (int i = 1; i <= 100; ++i) {
        // A new target is needed before each step, since a body without one stops. Moving 0.01 m
        // per 0.02 s step makes 0.5 m/s.
        kinematic->MovePosition({-0.5f + 0.01f * static_cast<float>(i), 0.1f, 0});
        world.Step(Frame);
    }
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(pusher->GetTransform()->Position().y, 0.1f, 1e-4f);  // gravity and contacts do not move it
    // The facing sides start 0.3 m apart (x = -0.4 and -0.1), so the crate is touched after 0.3 m
    // of the 1 m stroke and then pushed for about 0.7 m. The bound of 0.45 leaves room for
    // differences in contact.
    EXPECT_GT(crate->GetTransform()->Position().x - crateStart, 0.45f);
    // Two half widths of 0.1 keep the centres 0.2 apart; 0.19 allows for slight penetration.
    EXPECT_GT(crate->GetTransform()->Position().x, pusher->GetTransform()->Position().x + 0.19f);
}

TEST(Rigidbody, KinematicMovesArriveInOneStepWithTheVelocityOfTheMove) {
    World world;
    GameObject* paddle = MakeBox(world, "Paddle", {0, 1, 0}, {0.5f, 0.1f, 0.1f}, 1.0f);
    auto* body = paddle->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    world.Step(Frame);

    const Quaternion quarterTurn = Quaternion::Euler(0, 90, 0);
    // Position and rotation are two separate requests that the same next step must carry out
    // together.
    body->MovePosition({0.1f, 1, 0});
    body->MoveRotation(quarterTurn);
    world.Step(Frame);
    EXPECT_NEAR(Vector3::Distance(paddle->GetTransform()->Position(), {0.1f, 1, 0}), 0.0f, 1e-5f);
    EXPECT_LT(Quaternion::Angle(paddle->GetTransform()->Rotation(), quarterTurn), 0.01f);
    EXPECT_NEAR(body->Velocity().x, 5.0f, 0.01f);  // 0.1 m in 0.02 s
    // A quarter turn in one step is 1.571 / 0.02 = 78.5 rad/s.
    EXPECT_NEAR(body->AngularVelocity().y, Mathf::PI / 2.0f / 0.02f, 0.1f);

    world.Step(Frame);  // no move asked: it stays and stops
    EXPECT_NEAR(paddle->GetTransform()->Position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(body->Velocity().magnitude(), 0.0f, 1e-4f);
}

TEST(Rigidbody, SettingTheTransformTeleportsAndKeepsVelocity) {
    World world;
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0}, 0.1f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    world.StepFor(0.5f, Frame);
    EXPECT_NEAR(body->Position().x, 0.5f, 1e-3f);

    // Written to the Transform, not the body. The jump must not be turned into a velocity: the
    // ball moves on from x = 5 at its old 1 m/s and reaches 5.5 half a second later.
    ball->GetTransform()->SetPosition({5, 2, 0});
    world.StepFor(0.5f, Frame);
    EXPECT_NEAR(body->Position().x, 5.5f, 1e-3f);
    EXPECT_NEAR(body->Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
}

TEST(Rigidbody, CollidersJoinAndLeaveBodiesAsTheHierarchyChanges) {
    World world;
    auto* physics = world.GetOrAddSystem<PhysicsWorld>();
    // Made without a mass and so without a body of its own, which is why no rigidbody is attached
    // until it gets a parent that has one.
    GameObject* part = MakeBox(world, "Part", {2, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* partCollider = part->GetComponent<BoxCollider>();
    GameObject* ball = MakeBall(world, "Ball", {0, 0, 0}, 0.25f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    world.Step(Frame);
    EXPECT_EQ(partCollider->AttachedRigidbody(), nullptr);

    part->GetTransform()->SetParent(ball->GetTransform());
    // At 1 m/s for one second the ball, and the part with it, sinks to y = -1.
    body->SetVelocity({0, -1, 0});
    world.StepFor(1.0f, Frame);
    EXPECT_EQ(partCollider->AttachedRigidbody(), body);
    EXPECT_NEAR(part->GetTransform()->Position().y, -1.0f, 0.03f);  // carried along
    const auto hit = physics->Raycast(Ray({2, 5, 0}, {0, -1, 0}), 10, LayerMask::Everything());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, partCollider);
    // The ray meets the top face, a quarter metre above the centre, so the query shape has
    // followed the body too.
    EXPECT_NEAR(hit->point.y, part->GetTransform()->Position().y + 0.25f, 1e-3f);

    part->GetTransform()->SetParent(nullptr);
    // Read after the parent is removed and before the next step, so any later drift of the part
    // shows up.
    const float leftAt = part->GetTransform()->Position().y;
    world.StepFor(0.5f, Frame);
    EXPECT_EQ(partCollider->AttachedRigidbody(), nullptr);
    EXPECT_NEAR(part->GetTransform()->Position().y, leftAt, 1e-5f);
    // The ball covers about 0.5 m in this half second; 0.4 leaves a margin.
    EXPECT_LT(ball->GetTransform()->Position().y, leftAt - 0.4f);  // the ball goes on without it
}

TEST(Rigidbody, InterpolationShowsPosesBetweenFixedSteps) {
    struct Case {
        const char* name;
        RigidbodyInterpolation mode;
        float shownAfterHalfStep;  // x of the Transform after 0.02 s + 0.01 s at 1 m/s
    };
    // After 0.03 s one fixed step of 0.02 s is done and 0.01 s is left over. Without interpolation
    // the Transform shows the finished step, x = 0.02. With it, the Transform shows the point
    // halfway between the last two poses, (0 + 0.02) / 2 = 0.01.
    const Case cases[] = {{"off", RigidbodyInterpolation::None, 0.02f},
                          {"on", RigidbodyInterpolation::Interpolate, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* ball = MakeBall(world, "Ball", {0, 0, 0}, 0.1f);
        auto* body = ball->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({1, 0, 0});
        body->SetInterpolation(c.mode);
        world.Step(0.02f);
        world.Step(0.01f);
        EXPECT_NEAR(ball->GetTransform()->Position().x, c.shownAfterHalfStep, 1e-4f);
        // The body reports the simulated pose in both modes, even while the Transform shows an
        // earlier one.
        EXPECT_NEAR(body->Position().x, 0.02f, 1e-4f);
        // This completes the second fixed step with the time left over from before, and the next
        // call adds a third: 3 * 0.02 m = 0.06 m. If the interpolated Transform were taken for a
        // teleport, the body would fall behind.
        world.Step(0.01f);
        world.Step(0.02f);
        EXPECT_NEAR(body->Position().x, 0.06f, 1e-4f);  // the shown pose never teleported it
        EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
    }
}

TEST(Rigidbody, SleepsWhenToldAndWakesWhenPushed) {
    World world;
    auto* body = MakeBall(world, "Ball", {0, 1, 0}, 0.1f)->GetComponent<Rigidbody>();
    world.Step(Frame);
    body->Sleep();
    world.StepFor(0.5f, Frame);
    EXPECT_TRUE(body->IsSleeping());
    // Gravity is still on, so a ball that had been awake would have fallen by now.
    const float asleepAt = body->Position().y;

    // The body must wake within this call, before any step. At 2 m/s upwards, one step of gravity
    // takes off only about 0.2 m/s, so the ball still rises.
    body->AddForce({0, 2, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(body->IsSleeping());
    world.Step(Frame);
    EXPECT_GT(body->Position().y, asleepAt);

    body->WakeUp();
    // Long enough for the ball to rise, turn at about 0.2 s, and pass its old height at about 0.4
    // s.
    world.StepFor(0.5f, Frame);
    EXPECT_LT(body->Position().y, asleepAt);  // falling again
}

TEST(Rigidbody, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        const char* name;
        ForceMode mode;
        Vector3 input;
        float expectedSpeedX;  // after one fixed step, mass 2 kg
    };
    // With 2 kg, a force gives 1 / 2 * 0.02 = 0.01 m/s and an impulse 1 / 2 = 0.5 m/s.
    // Acceleration and velocity change ignore the mass, and the last two modes do not depend on
    // the step length.
    const Case cases[] = {
        {"force 1 N for 0.02 s", ForceMode::Force, {1, 0, 0}, 0.01f},
        {"acceleration 1 m/s2 for 0.02 s", ForceMode::Acceleration, {1, 0, 0}, 0.02f},
        {"impulse 1 Ns", ForceMode::Impulse, {1, 0, 0}, 0.5f},
        {"velocity change 1 m/s", ForceMode::VelocityChange, {1, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* body = MakeBall(world, "Ball", {0, 0, 0}, 0.1f, 2.0f)->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        world.Step(Frame);
        body->AddForce(c.input, c.mode);
        world.Step(Frame);
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeedX, 1e-4f);
        world.Step(Frame);
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeedX, 1e-4f);  // a force lasts one step only
    }
}

TEST(Rigidbody, BadInputIsRefusedOrClampedWithAWarning) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::function<void(GameObject*)> apply;
        // Part of the message that the log must contain, enough to tell which call was refused.
        const char* warning;
    };
    const Case cases[] = {
        {"zero mass", [](GameObject* o) { o->GetComponent<Rigidbody>()->SetMass(0); }, "SetMass()"},
        {"negative mass", [](GameObject* o) { o->GetComponent<Rigidbody>()->SetMass(-3); }, "SetMass()"},
        {"NaN mass", [nan](GameObject* o) { o->GetComponent<Rigidbody>()->SetMass(nan); }, "SetMass()"},
        {"NaN velocity", [nan](GameObject* o) { o->GetComponent<Rigidbody>()->SetVelocity({nan, 0, 0}); }, "SetVelocity()"},
        {"NaN spin", [nan](GameObject* o) { o->GetComponent<Rigidbody>()->SetAngularVelocity({0, nan, 0}); },
         "SetAngularVelocity()"},
        {"NaN force", [nan](GameObject* o) { o->GetComponent<Rigidbody>()->AddForce({0, nan, 0}); }, "AddForce()"},
        {"NaN move", [nan](GameObject* o) { o->GetComponent<Rigidbody>()->MovePosition({nan, 0, 0}); }, "MovePosition()"},
        {"NaN pose", [nan](GameObject* o) { o->GetTransform()->SetPosition({0, nan, 0}); }, "non-finite pose"},
        {"zero box", [](GameObject* o) { o->GetComponent<BoxCollider>()->SetSize({0, -1, 0.2f}); }, "SetSize()"},
        {"NaN box", [nan](GameObject* o) { o->GetComponent<BoxCollider>()->SetSize({nan, 1, 1}); }, "SetSize()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        MakeGround(world);
        GameObject* crate = MakeBox(world, "Crate", {0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
        GameObject* ball = MakeBall(world, "Ball", {0, 0.5f, 0}, 0.1f);
        world.StepFor(0.2f, Frame);
        // Starts after the scene has settled, so messages from building it cannot satisfy the
        // check.
        LogCapture log;
        c.apply(crate);
        // Stepping comes before the log is read, so a warning counts whether the setter or a later
        // step gives it. It also gives a bad value the time to spread through contacts to the
        // ball.
        world.StepFor(1.0f, Frame);
        EXPECT_TRUE(log.Contains(c.warning));
        auto* body = crate->GetComponent<Rigidbody>();
        // Holds for both ways of dealing with a bad mass, keeping the old one or clamping it.
        EXPECT_GT(body->Mass(), 0.0f);
        for (GameObject* o : {crate, ball}) {
            EXPECT_TRUE(o->GetTransform()->Position().IsFinite()) << o->Name();
            EXPECT_TRUE(o->GetComponent<Rigidbody>()->Velocity().IsFinite()) << o->Name();
        }
        // The world still works: the ball rests on the crate or beside it, above the ground.
        EXPECT_GT(ball->GetTransform()->Position().y, 0.09f);
        // The ball started at 0.5, so it must have dropped since.
        EXPECT_LT(ball->GetTransform()->Position().y, 0.5f);
    }
}

}  // namespace
}  // namespace engine
