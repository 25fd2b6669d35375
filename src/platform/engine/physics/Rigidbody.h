#pragma once
// A body that moves under forces, gravity and contacts; its colliders are the ones on its object
// and on children that have no nearer body. Angles of motion are in radians (rad/s).

#include <memory>
#include <optional>
#include <vector>

#include "../core/Component.h"
#include "../math/Quaternion.h"
#include "../math/Vector3.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           ///< newtons, over the next fixed step
    Acceleration,    ///< m/s², over the next fixed step, mass ignored
    Impulse,         ///< newton-seconds, at once
    VelocityChange,  ///< m/s, at once, mass ignored
};

enum class RigidbodyInterpolation { None, Interpolate };

/// Axes a body may not move along or turn about (bit flags).
enum RigidbodyConstraints : unsigned {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms, > 0 (1 by default).
    float Mass() const { return mass; }
    void SetMass(float kilograms);
    /// A kinematic body is moved by MovePosition/MoveRotation or its Transform only, and pushes others.
    bool IsKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    /// Linear damping, 1/s: velocity shrinks by 1/(1 + drag * dt) each step. 0 by default.
    float Drag() const { return drag; }
    void SetDrag(float perSecond);
    /// Angular damping, 1/s, like Drag. 0.05 by default.
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond);
    unsigned Constraints() const { return constraints; }
    void SetConstraints(unsigned flags);
    RigidbodyInterpolation Interpolation() const { return interpolation; }
    /// Interpolate shows the Transform between the last two fixed steps while frames are drawn.
    void SetInterpolation(RigidbodyInterpolation value) { interpolation = value; }

    /// m/s, world space.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 metresPerSecond);
    /// rad/s, world space.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);

    /// Pose of the body's object as simulated (the Transform may show an interpolated one).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Metres, world space.
    Vector3 WorldCenterOfMass() const;

    /// Moves the body there over the next fixed step; a kinematic body pushes what is in the way.
    void MovePosition(Vector3 position);
    void MoveRotation(const Quaternion& rotation);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Newton-metres (or as the mode says, per radian), world space.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool kinematic = false;
    bool useGravity = true;
    unsigned constraints = RigidbodyConstraintsNone;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // Kept by PhysicsWorld.
    PhysicsWorld* physics = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> compound;
    std::vector<Collider*> colliders;  // solid ones, in the order of the compound's children
    Vector3 centerOfMass;              // in the object's frame, unscaled metres
    bool inWorld = false;
    bool dirty = false;
    Vector3 force;                     // newtons, for the next fixed step
    Vector3 torque;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 syncedPosition;            // Transform pose last written or read by the simulation
    Quaternion syncedRotation;
    int syncedLayer = 0;
    Vector3 simPosition;               // simulated pose of the object, now and one fixed step ago
    Quaternion simRotation;
    Vector3 previousPosition;
    Quaternion previousRotation;
    Vector3 velocityBeforeStep;
    bool everSimulated = false;
    bool wasActive = false;
};

}  // namespace engine
