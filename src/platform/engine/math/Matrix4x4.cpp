/*
 * Builds transform and projection matrices and applies them to points and directions. Vectors are
 * treated as columns, so in a product the right-hand matrix acts first, and a point goes through
 * model, then view, then projection. Each operation returns a new value and leaves its operands
 * alone. A default-constructed matrix is the identity, and several functions rely on that for the
 * entries they do not write.
 */
#include "Matrix4x4.h"

#include <cmath>

namespace engine {

// Rotating the three scaled unit axes gives the first three columns and the position gives the
// fourth. A point is therefore scaled, then rotated, then moved: with scale 2, no rotation and
// position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    const Vector3 xAxis = rotation * Vector3{scale.x, 0, 0};
    const Vector3 yAxis = rotation * Vector3{0, scale.y, 0};
    const Vector3 zAxis = rotation * Vector3{0, 0, scale.z};
    Matrix4x4 r;
    r.m = {xAxis.x, xAxis.y, xAxis.z, 0, yAxis.x, yAxis.y, yAxis.z, 0,
           zAxis.x, zAxis.y, zAxis.z, 0, position.x, position.y, position.z, 1};
    return r;
}

// With near 1 and far 3 the depth terms are -2 and -3. A point at z = -1 gets clip z -1 and w 1,
// so depth -1; one at z = -3 gets 3 and 3, so depth 1. The planes must differ and aspect must not
// be 0, since both end up in divisors.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    // Clears the identity diagonal; a leftover 1 at (3, 3) would be added to w and spoil the
    // divide by -z.
    r.m.fill(0.0f);
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    r(3, 2) = -1.0f;
    return r;
}

// Maps each range linearly onto [-1, 1]: left 0 and right 800 give scale 0.0025 and offset -1, so
// x = 800 becomes 1. The last row stays that of the identity, which keeps w at 1.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& r) const {
    Matrix4x4 out;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * r(k, col);
            out(row, col) = sum;
        }
    }
    return out;
}

// Skips the bottom row, so the result is right only for matrices whose last row is 0, 0, 0, 1,
// such as those from TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // A w of 0 means a point at infinity; it comes back undivided.
    return w != 0.0f ? v / w : v;
}

// Leaves out the translation in m[12] to m[14], as fits directions and offsets. Scale still
// applies, so a unit vector may not stay unit length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

// Computes the adjugate, the transposed matrix of signed 3x3 minors, and divides it by the
// determinant. This works for projections as well as for affine matrices.
Matrix4x4 Matrix4x4::inverse() const {
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of the adjugate times the first column of the source gives the determinant, so
    // no further minors are needed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A near-singular matrix yields the identity, with no signal to the caller. A uniform scale s
    // has determinant s cubed, so 0.00005 already falls under this limit.
    if (std::fabs(det) < 1e-12f) return r;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
