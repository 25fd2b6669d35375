/*
 * Links a collider component to the physics world and answers geometric queries in world space.
 * Enabling registers it, and later changes are passed on while it is registered. Queries read the
 * current transform, so they also work before registration.
 */
#include "Collider.h"

#include <btBulletCollisionCommon.h>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "../log/Log.h"
#include "BulletConvert.h"
#include "PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
// Defined here, where Bullet's types are complete, as the owning pointers need for deletion.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 value) {
    if (!value.IsFinite()) {
        LogWarning("Collider::SetCenter(): refused a non-finite centre on {0}", Name());
        return;
    }
    center = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (physics) physics->ColliderChanged(this);
}

void Collider::OnEnable() { GetWorld().GetOrAddSystem<PhysicsWorld>()->AddCollider(this); }

void Collider::OnDisable() {
    if (physics) physics->RemoveCollider(this);
}

Vector3 Collider::WorldScale() const {
    const Vector3 s = GetTransform()->LossyScale();
    // Shapes need positive sizes, so mirroring is dropped here; WorldCenter() keeps the sign, so a
    // mirrored object still moves its centre across.
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

Vector3 Collider::WorldCenter() const {
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * Vector3::Scale(center, t->LossyScale());
}

Bounds Collider::GetBounds() const {
    const Vector3 scale = WorldScale();
    const std::unique_ptr<btCollisionShape> temporary =
        shape && !dirty && shapeScale == scale ? nullptr : CreateShape(scale);
    const btCollisionShape& s = temporary ? *temporary : *shape;
    btVector3 mn, mx;
    s.getAabb(ToBullet(WorldCenter(), GetTransform()->Rotation()), mn, mx);
    Bounds b;
    b.SetMinMax(FromBullet(mn), FromBullet(mx));
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    const Quaternion rotation = GetTransform()->Rotation();
    const Vector3 origin = WorldCenter();
    const Vector3 local = Quaternion::Inverse(rotation) * (position - origin);
    return origin + rotation * LocalClosestPoint(local, WorldScale());
}

}  // namespace engine
