/*
 * Value type for positions, directions and scales, with the geometric helpers that the rotation
 * and collider code builds on. Simple operations are defined in the class, while the longer
 * helpers follow it as inline functions, so the header can be included in many sources. Degenerate
 * input gives a defined result: normalizing or projecting onto a near-zero vector gives zero, and
 * an angle to such a vector is 0. Angles are in degrees.
 */
#pragma once
// Three-component vector in scene space: metres, y up, left-handed.

#include <cmath>

#include "Mathf.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        const float m = magnitude();
        // The result is either unit length or exact zero; Quaternion tests for that zero to detect
        // unusable axes.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    // Any index other than 0 or 1 reads z, with no range check.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments flips the sign. Cross(up, forward) is right, which
    // LookRotation uses to find its x axis.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside [0, 1] extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // std::fmin and std::fmax ignore a NaN when the other value is a number, so non-finite input
    // has to be checked beforehand.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// Unsigned angle in degrees, [0, 180].
    static float Angle(Vector3 from, Vector3 to);
    /// Angle in degrees, signed by the direction of rotation around axis, [-180, 180].
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float dist = d.magnitude();
    // Returning the target itself avoids overshoot and rounding residue, so callers can compare
    // for arrival. The zero test matters when maxDelta is negative, a case that otherwise moves
    // away from the target.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

// Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0, 0)
// gives 6 / 4 = 1.5, hence (3, 0, 0).
inline Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

// Removes the part along the normal; a near-zero normal leaves v unchanged.
inline Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

inline Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    // Comparing squares saves the root for vectors within the limit, and requires maxLength >= 0.
    // With limit 5, (6, 8, 0) becomes (3, 4, 0).
    if (sqr > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

inline float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

inline float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    // Forward to right around up gives +90, and the reverse gives -90. When the cross product has
    // no part along axis, the angle stays positive.
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace engine
