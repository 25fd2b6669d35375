/*
 * Keeps a capsule's radius, height and axis, and turns them into a Bullet shape, a nearest point
 * and a volume. All three derive from the same scaled measurements, so they agree on the geometry.
 * Setters reject or correct bad values before reporting the change.
 */
#include "CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "../log/Log.h"
#include "ShapeLimits.h"

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    // Tested first because NaN would pass the minimum check below, every comparison with it being
    // false.
    if (!std::isfinite(value)) {
        LogWarning("CapsuleCollider::SetRadius(): refused a non-finite radius on {0}", Name());
        return;
    }
    if (value < ShapeLimits::MinimumExtent) {
        LogWarning("CapsuleCollider::SetRadius(): radius {0} on {1} raised to the minimum {2}", value, Name(),
                   ShapeLimits::MinimumExtent);
        value = ShapeLimits::MinimumExtent;
    }
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!std::isfinite(value)) {
        LogWarning("CapsuleCollider::SetHeight(): refused a non-finite height on {0}", Name());
        return;
    }
    if (value < 0.0f) {
        LogWarning("CapsuleCollider::SetHeight(): negative height {0} on {1} taken as 0", value, Name());
        value = 0.0f;
    }
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        LogWarning("CapsuleCollider::SetDirection(): axis {0} on {1} is not 0, 1 or 2", axis, Name());
        return;
    }
    direction = axis;
    ShapeChanged();
}

void CapsuleCollider::Scaled(Vector3 scale, float& scaledRadius, float& halfSegment) const {
    const float along = scale[direction];
    // The larger of the two cross-axis scales sets the radius, so the section stays round. With
    // radius 0.5, height 2, direction 1 and scale (1, 3, 2), the radius is 1 and the half segment
    // 3 - 1 = 2.
    const float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    scaledRadius = std::max(radius * across, ShapeLimits::MinimumExtent);
    // Stops at 0 when the caps use up the whole height, leaving a ball.
    halfSegment = std::max(height * along * 0.5f - scaledRadius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    float r = 0.0f;
    float half = 0.0f;
    Scaled(scale, r, half);
    switch (direction) {
        // Bullet's height is the straight part between the cap centres, without the caps.
        case 0: return std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
        default: return std::make_unique<btCapsuleShape>(r, 2.0f * half);
    }
}

Vector3 CapsuleCollider::LocalClosestPoint(Vector3 p, Vector3 scale) const {
    float r = 0.0f;
    float half = 0.0f;
    Scaled(scale, r, half);
    Vector3 axisPoint;
    // Finds the nearest point on the inner segment, then steps out from it by at most the radius.
    const float t = Mathf::Clamp(p[direction], -half, half);
    axisPoint = {direction == 0 ? t : 0.0f, direction == 1 ? t : 0.0f, direction == 2 ? t : 0.0f};
    const Vector3 offset = p - axisPoint;
    return offset.sqrMagnitude() <= r * r ? p : axisPoint + offset.normalized() * r;
}

float CapsuleCollider::Volume(Vector3 scale) const {
    float r = 0.0f;
    float half = 0.0f;
    Scaled(scale, r, half);
    // A cylinder of length 2 * half plus the two caps, which form one full sphere.
    return Mathf::PI * r * r * (2.0f * half + 4.0f / 3.0f * r);
}

}  // namespace engine
