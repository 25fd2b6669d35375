/*
 * Checks the engine's rotation, scalar, box and matrix maths against results that can be worked
 * out by hand. The cases fix the conventions other code relies on: angles in degrees, the z, x, y
 * order of Euler rotation, the sign of each turn, and scale before rotation before translation.
 * Results are compared within a tolerance wherever rounding may enter.
 */
#include <gtest/gtest.h>

#include "VectorNear.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Quaternion.h"

using namespace engine;

namespace {

using test_support::ExpectNear;

}  // namespace

TEST(Quaternion, EulerRotatesAxesLikeTheScene) {
    struct Case { const char* name; Vector3 euler; Vector3 input; Vector3 expected; };
    const Case cases[] = {
        {"yaw +90 turns forward to right", {0, 90, 0}, Vector3::forward(), Vector3::right()},
        {"pitch +90 turns forward to down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
        {"roll +90 turns right to up", {0, 0, 90}, Vector3::right(), Vector3::up()},
        // z first, then x, then y: roll right->up, pitch up->forward, yaw forward->right.
        {"z then x then y", {90, 90, 90}, Vector3::right(), Vector3::right()},
        // z 90 takes up to left; x 90 leaves left; y 90 takes left to forward.
        {"order matters for up", {90, 90, 90}, Vector3::up(), Vector3::forward()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerAnglesRoundTripInZeroTo360) {
    // Pitches 89 and 271 lie one degree from straight down and straight up, where yaw and roll
    // turn about nearly the same axis and are hardest to separate.
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 180, 5}, {45, 300, 270}, {89, 45, 0}, {271, 12, 34}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Same rotation (Euler triples are not unique, rotations are).
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(back)), 0.0f, 0.05f);
    }
    // With pitch well inside a quarter turn the triple itself comes back, not just an equal
    // rotation; negative angles return wrapped, so -10 reads as 350.
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
    ExpectNear(Quaternion::Euler(-10, -20, -30).eulerAngles(), {350, 340, 330}, 1e-3f);
}

TEST(Quaternion, OperationsAgree) {
    const Quaternion a = Quaternion::Euler(30, 40, 50);
    ExpectNear((Quaternion::Inverse(a) * a) * Vector3{1, 2, 3}, {1, 2, 3});
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
    // Looking along (0, 1, 1) tilts the view up by 45 degrees, which tips up backwards by the same
    // amount.
    ExpectNear(Quaternion::LookRotation({0, 1, 1}) * Vector3::up(), Vector3{0, 1, -1}.normalized());
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::right()) * Vector3::up(), Vector3::right());
    // Opposite vectors have a zero cross product and so no single axis between them; any
    // perpendicular axis is right, so only the place where up lands is checked.
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
    const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    // The axis (1, 1, 0) is not of unit length; the angle is 120 only if AngleAxis normalizes it
    // first.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(120, {1, 1, 0})), 120.0f, 0.01f);
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, Vector3::up()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3::up());
}

TEST(Mathf, ScalarHelpers) {
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    // The short way round is taken, with its sign: from 350 to 10 is 20 forward across zero, not
    // 340 back.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    // The factor 2 is clamped to 1, so the result stops at 10 and does not run on to 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-3f);
}

TEST(Bounds, ClosestPointClampsToTheBox) {
    // The arguments are centre and full size, so the box spans -1 to 1 in x and z and 0 to 2 in y.
    const Bounds b({0, 1, 0}, {2, 2, 2});
    ExpectNear(b.ClosestPoint({5, 1, 0}), {1, 1, 0});
    ExpectNear(b.ClosestPoint({0.5f, 1.5f, -0.5f}), {0.5f, 1.5f, -0.5f});
    ExpectNear(b.ClosestPoint({-3, -3, 3}), {-1, 0, 1});
}

TEST(Matrix4x4, TrsAndInverse) {
    // Forward (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved to (3,
    // 2, 3). Another order would give another point.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward()), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), Vector3::forward());
}
