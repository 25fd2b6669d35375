#pragma once
// Base of the shapes that touch, block rays and fill triggers. A collider belongs to the nearest
// Rigidbody on its object or a parent; with none it is static. Enabled through Component::SetEnabled.

#include <memory>

#include "../core/Component.h"
#include "../math/Bounds.h"
#include "../math/Quaternion.h"
#include "../math/Vector3.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter/Exit) and pushes nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    /// Centre of the shape in the object's local space, metres.
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);

    /// World-space box around the shape.
    Bounds GetBounds() const;
    /// The body this collider moves with, null when static.
    Rigidbody* AttachedRigidbody() const { return body; }
    /// The point of the shape nearest to position (position itself when inside), world space.
    Vector3 ClosestPoint(Vector3 position) const;
    /// Centre of the shape in world space.
    Vector3 WorldCenter() const;

protected:
    Collider();

    /// A Bullet shape for this collider with the object's world scale applied, centred on the origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    /// Nearest point of the shape to p, both in the shape's own frame (centred, scaled).
    virtual Vector3 LocalClosestPoint(Vector3 p, Vector3 scale) const = 0;
    /// Volume with the scale applied, cubic metres; weights the body's centre of mass.
    virtual float Volume(Vector3 scale) const = 0;
    /// Call after changing a shape parameter.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    void OnEnable() final;
    void OnDisable() final;
    Vector3 WorldScale() const;

    Vector3 center;
    bool isTrigger = false;

    // Kept by PhysicsWorld while registered.
    PhysicsWorld* physics = nullptr;
    Rigidbody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    Vector3 shapeScale;
    std::unique_ptr<btCollisionObject> standalone;  // static or trigger object of its own
    Vector3 syncedPosition;                          // pose of `standalone` last given to Bullet
    Quaternion syncedRotation;
    int syncedLayer = 0;
    const Transform* syncedParent = nullptr;         // hierarchy and local pose when last built
    Vector3 syncedLocalPosition;
    Quaternion syncedLocalRotation;
    bool dirty = false;
};

}  // namespace engine
