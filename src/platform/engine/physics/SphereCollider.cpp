/*
 * A ball collider whose collision shape, closest point and volume all use the radius times the
 * largest scale axis, so a stretched object still gets a round ball.
 */
#include "SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "../log/Log.h"
#include "ShapeLimits.h"

namespace engine {

namespace {
float LargestAxis(Vector3 s) { return std::max({s.x, s.y, s.z}); }
}  // namespace

void SphereCollider::SetRadius(float value) {
    if (!std::isfinite(value)) {
        LogWarning("SphereCollider::SetRadius(): refused a non-finite radius on {0}", Name());
        return;
    }
    if (value < ShapeLimits::MinimumExtent) {
        LogWarning("SphereCollider::SetRadius(): radius {0} on {1} raised to the minimum {2}", value, Name(),
                   ShapeLimits::MinimumExtent);
        value = ShapeLimits::MinimumExtent;
    }
    radius = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    // Clamped again after scaling, since a small scale can take a valid radius below the minimum.
    return std::make_unique<btSphereShape>(std::max(radius * LargestAxis(scale), ShapeLimits::MinimumExtent));
}

Vector3 SphereCollider::LocalClosestPoint(Vector3 p, Vector3 scale) const {
    const float r = radius * LargestAxis(scale);
    // Points inside are returned unchanged, so the centre is never normalized. With r = 1, (3, 0,
    // 0) gives (1, 0, 0).
    return p.sqrMagnitude() <= r * r ? p : p.normalized() * r;
}

float SphereCollider::Volume(Vector3 scale) const {
    const float r = radius * LargestAxis(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
