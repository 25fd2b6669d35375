/*
 * Holds the settings of one simulated body and passes changes from game code on to the physics
 * world. Setters for mass, damping, gravity, kinematic mode and constraints store a value and
 * report it through Changed(), while velocities and impulses go straight to the Bullet body.
 * Continuous forces, torques and move targets are only recorded here, for the next fixed step. The
 * Bullet body's origin is the centre of mass, so the pose getters convert from it, and they fall
 * back to the Transform while the body isn't in the world.
 */
#include "Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "../log/Log.h"
#include "BulletConvert.h"
#include "PhysicsWorld.h"

namespace engine {

namespace {
constexpr float MinimumMass = 1e-7f;  // kg
}  // namespace

// The Bullet body exists from construction, before any world or shape is attached, so velocity
// calls work on a body that isn't enabled yet.
Rigidbody::Rigidbody()
    : body(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr))) {}

// Defaulted here because the Bullet types are only forward declared in the header, and unique_ptr
// needs them complete to delete them.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { GetWorld().GetOrAddSystem<PhysicsWorld>()->AddBody(this); }

void Rigidbody::OnDisable() {
    if (physics) physics->RemoveBody(this);
}

void Rigidbody::Changed() {
    if (physics) physics->BodyChanged(this);
}

void Rigidbody::SetMass(float kilograms) {
    // Tested before the minimum, since NaN compares false with everything and would slip past that
    // check.
    if (!std::isfinite(kilograms)) {
        LogWarning("Rigidbody::SetMass(): refused a non-finite mass on {0}", Name());
        return;
    }
    if (kilograms < MinimumMass) {
        LogWarning("Rigidbody::SetMass(): mass {0} on {1} raised to the minimum {2}", kilograms, Name(), MinimumMass);
        kilograms = MinimumMass;
    }
    mass = kilograms;
    Changed();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    Changed();
}

void Rigidbody::SetDrag(float perSecond) {
    // The negated comparison catches NaN as well as negative values; infinity needs the second
    // test.
    if (!(perSecond >= 0.0f) || !std::isfinite(perSecond)) {
        LogWarning("Rigidbody::SetDrag(): drag {0} on {1} taken as 0", perSecond, Name());
        perSecond = 0.0f;
    }
    drag = perSecond;
    Changed();
}

void Rigidbody::SetAngularDrag(float perSecond) {
    if (!(perSecond >= 0.0f) || !std::isfinite(perSecond)) {
        LogWarning("Rigidbody::SetAngularDrag(): angular drag {0} on {1} taken as 0", perSecond, Name());
        perSecond = 0.0f;
    }
    angularDrag = perSecond;
    Changed();
}

void Rigidbody::SetConstraints(unsigned flags) {
    // Drops bits that name no axis: 0x83 becomes 0x02, FreezePositionX.
    constraints = flags & FreezeAll;
    Changed();
}

Vector3 Rigidbody::Velocity() const { return FromBullet(body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 metresPerSecond) {
    if (!metresPerSecond.IsFinite()) {
        LogWarning("Rigidbody::SetVelocity(): refused a non-finite velocity on {0}", Name());
        return;
    }
    if (kinematic) return;
    // The linear factor scales each world axis, so a component along an axis whose factor is 0 is
    // lost. A sleeping body must also be activated, or the new velocity wouldn't move it.
    body->setLinearVelocity(ToBullet(metresPerSecond) * body->getLinearFactor());
    body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return FromBullet(body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (!radiansPerSecond.IsFinite()) {
        LogWarning("Rigidbody::SetAngularVelocity(): refused a non-finite angular velocity on {0}", Name());
        return;
    }
    if (kinematic) return;
    body->setAngularVelocity(ToBullet(radiansPerSecond) * body->getAngularFactor());
    body->activate(true);
}

Vector3 Rigidbody::Position() const {
    if (!inWorld) return GetTransform()->Position();
    const btTransform& t = body->getWorldTransform();
    // Steps back from the centre of mass to the object's origin: with no rotation, a body origin
    // at y = 2 and a centre of mass at y = 0.5 give 1.5.
    return FromBullet(t.getOrigin()) - FromBullet(t.getRotation()) * centerOfMass;
}

Quaternion Rigidbody::Rotation() const {
    if (!inWorld) return GetTransform()->Rotation();
    return FromBullet(body->getWorldTransform().getRotation());
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (inWorld) return FromBullet(body->getWorldTransform().getOrigin());
    return GetTransform()->Position() + GetTransform()->Rotation() * centerOfMass;
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!position.IsFinite()) {
        LogWarning("Rigidbody::MovePosition(): refused a non-finite position on {0}", Name());
        return;
    }
    // Only recorded, so a second call before the step replaces the first.
    movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // A squared length under 1e-12 means a quaternion too close to zero to normalize.
    if (!rotation.IsFinite() || Quaternion::Dot(rotation, rotation) < 1e-12f) {
        LogWarning("Rigidbody::MoveRotation(): refused an invalid rotation on {0}", Name());
        return;
    }
    moveRotation = rotation.normalized();
}

void Rigidbody::AddForce(Vector3 value, ForceMode mode) {
    if (!value.IsFinite()) {
        LogWarning("Rigidbody::AddForce(): refused a non-finite force on {0}", Name());
        return;
    }
    if (kinematic) return;
    // Filtered once here, so all four modes respect the linear factor.
    const btVector3 v = ToBullet(value) * body->getLinearFactor();
    switch (mode) {
        case ForceMode::Force: force += FromBullet(v); break;
        // Turned into newtons with the mass at the time of the call: 3 m/s² on 2 kg adds 6 N.
        case ForceMode::Acceleration: force += FromBullet(v) * mass; break;
        case ForceMode::Impulse: body->setLinearVelocity(body->getLinearVelocity() + v / mass); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + v); break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vector3 value, ForceMode mode) {
    if (!value.IsFinite()) {
        LogWarning("Rigidbody::AddTorque(): refused a non-finite torque on {0}", Name());
        return;
    }
    if (kinematic) return;
    const btVector3 v = ToBullet(value);
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    const btVector3 inverseInertia = body->getInvInertiaDiagLocal();
    // Turns an angular acceleration into a torque. Bullet keeps the inverse inertia along the
    // body's own axes, so the vector is rotated into them, divided there and rotated back. An axis
    // with zero inverse inertia can't be turned by torque and gives 0 instead of a division by
    // zero.
    auto inertiaTimes = [&](const btVector3& world) {
        const btVector3 local = basis.transpose() * world;
        const btVector3 scaled(inverseInertia.x() > 0 ? local.x() / inverseInertia.x() : 0,
                               inverseInertia.y() > 0 ? local.y() / inverseInertia.y() : 0,
                               inverseInertia.z() > 0 ? local.z() / inverseInertia.z() : 0);
        return basis * scaled;
    };
    switch (mode) {
        case ForceMode::Force: torque += FromBullet(v); break;
        case ForceMode::Acceleration: torque += FromBullet(inertiaTimes(v)); break;
        // Bullet applies the angular factor itself here, unlike in the direct velocity change
        // below.
        case ForceMode::Impulse: body->applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + v * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet merely wants to deactivate still counts as awake.
    return inWorld && !kinematic && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (kinematic) return;
    // Velocities are cleared first, otherwise the body would carry on with its old motion when
    // woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!kinematic) body->activate(true);
}

}  // namespace engine
