/*
 * Validates a box's size and derives from it the Bullet shape, the nearest point and the volume.
 * The stored size is unscaled; the object's scale is passed in on each query. An accepted size
 * ends in ShapeChanged(), so that a registered collider is updated.
 */
#include "BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "../log/Log.h"
#include "BulletConvert.h"
#include "ShapeLimits.h"

namespace engine {

void BoxCollider::SetSize(Vector3 value) {
    if (!value.IsFinite()) {
        LogWarning("BoxCollider::SetSize(): refused a non-finite size on {0}", Name());
        return;
    }
    const Vector3 clamped = Vector3::Max(value, Vector3::one() * ShapeLimits::MinimumExtent);
    if (!(clamped == value)) {
        LogWarning("BoxCollider::SetSize(): size ({0}, {1}, {2}) on {3} raised to the minimum {4}", value.x, value.y,
                   value.z, Name(), ShapeLimits::MinimumExtent);
    }
    size = clamped;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    // Bullet takes half extents. The minimum is applied again because a small scale can shrink a
    // valid size below it.
    const Vector3 half = Vector3::Max(Vector3::Scale(size, scale) * 0.5f, Vector3::one() * ShapeLimits::MinimumExtent);
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    box->setMargin(ShapeLimits::BoxMargin(std::min({half.x, half.y, half.z})));
    return box;
}

Vector3 BoxCollider::LocalClosestPoint(Vector3 p, Vector3 scale) const {
    const Vector3 half = Vector3::Scale(size, scale) * 0.5f;
    // Points inside stay unchanged; others land on the surface.
    return {Mathf::Clamp(p.x, -half.x, half.x), Mathf::Clamp(p.y, -half.y, half.y), Mathf::Clamp(p.z, -half.z, half.z)};
}

float BoxCollider::Volume(Vector3 scale) const {
    const Vector3 s = Vector3::Scale(size, scale);
    return s.x * s.y * s.z;
}

}  // namespace engine
