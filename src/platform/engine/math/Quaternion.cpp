/*
 * Creates, combines and interpolates rotations, and converts them to and from Euler angles, axis
 * and angle, and direction vectors. Most of the constructions end in AngleAxis or Normalize, which
 * turn degenerate input into the identity instead of dividing by zero. Since q and -q describe the
 * same rotation, the code that blends or measures rotations first settles the sign so that it
 * follows the shorter arc. Rotating a vector assumes unit length and does not check it.
 */
#include "Quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // Vector3::normalized() returns exact zero for a very short axis, so the equality test is
    // reliable.
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts on a vector first, so this order of the product is what makes the roll
// come first and the yaw last. eulerAngles() depends on the same order.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

// Applies r first, then this rotation. The lengths multiply, so long chains of products can drift
// from unit length until normalized.
Quaternion Quaternion::operator*(const Quaternion& r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y,
            w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x,
            w * r.w - x * r.x - y * r.y - z * r.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

// Dividing by the squared length makes this a true inverse for non-unit input too: length 2 gives
// a result of length 1/2.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n <= 0.0f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // A negative dot product means b lies on the far side; negating it keeps the rotation and
    // gives the shorter path.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                      a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    Quaternion end = b;
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    // Close to 0 the sine would make the weights below unstable, so small arcs use Lerp. This also
    // catches dot products slightly over 1, which acos could not take. The sign of end is already
    // settled, so Lerp does not flip it again.
    if (cosTheta > 0.9995f) return Lerp(a, end, t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain.
    const float dot = std::fmin(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // Differences under about 0.16 degrees read as exactly 0, which RotateTowards relies on to
    // avoid dividing by zero.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // For rotations 90 degrees apart and a step of 30, t is 1/3; a step beyond the remaining angle
    // stops at the target.
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 f = from.normalized();
    const Vector3 t = to.normalized();
    const float dot = Vector3::Dot(f, t);
    if (dot > 1.0f - 1e-6f) return identity();
    // Opposite vectors have no usable cross product, so any perpendicular axis serves for the half
    // turn. Up replaces right when f itself runs along the x axis.
    if (dot < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), f);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
        return AngleAxis(180.0f, axis);
    }
    // If either input was zero, the cross product is zero too and AngleAxis returns the identity.
    return AngleAxis(std::acos(dot) * Mathf::Rad2Deg, Vector3::Cross(f, t));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 zAxis = forward.normalized();
    if (zAxis.sqrMagnitude() == 0.0f) return identity();
    Vector3 xAxis = Vector3::Cross(up, zAxis).normalized();
    // No sideways axis exists when up is zero or parallel to forward, so the roll is left to the
    // direct rotation.
    if (xAxis.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), zAxis);
    const Vector3 yAxis = Vector3::Cross(zAxis, xAxis);

    // Rotation matrix with the axes as columns, converted to a quaternion.
    const float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    const float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    const float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known to be large enough, which keeps
    // precision. Looking along -z with y up gives diagonal -1, 1, -1: the trace is negative, the
    // m11 branch gets s = 4, and the result is (0, 1, 0, 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

namespace {
float WrapDegrees(float d) {
    d = Mathf::Repeat(d, 360.0f);
    // Rounding can turn a tiny negative angle into almost 360; it is reported as 0.
    return d >= 360.0f - 1e-4f ? 0.0f : d;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    // Rows of R = Ry * Rx * Rz, only the entries the decomposition needs.
    const float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    const float sinX = Mathf::Clamp(-r12, -1.0f, 1.0f);
    const float ex = std::asin(sinX);
    float ey = 0.0f;
    float ez = 0.0f;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. Roll is then set to 0 and yaw takes both: Euler(90, 30, 10) reads back
    // as (90, 20, 0).
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        ey = std::atan2(-r20, r00);
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the form with w >= 0 keeps the angle within [0, 180].
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    // Without a rotation the axis is undefined, so right stands in as a valid unit vector.
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

bool Quaternion::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

}  // namespace engine
