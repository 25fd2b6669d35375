/*
 * Keeps Bullet's objects in step with the game's colliders and rigidbodies, runs the simulation
 * and answers ray and overlap queries. Changes to shapes, ownership or layers are only queued as
 * dirty; SyncTransforms rebuilds the queued objects and carries poses set by game code into
 * Bullet. FixedStep does that first, then simulates in substeps, writes the results back to the
 * Transforms and reports contacts. Each side remembers the pose last exchanged (the synced
 * fields), so a Transform that differs from it was moved by game code. Bullet places a body at its
 * centre of mass while a Transform holds the object's origin, so poses are converted in both
 * directions.
 */
#include "PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "../log/Log.h"
#include "BulletConvert.h"
#include "Collider.h"
#include "ContactSolver.h"
#include "Rigidbody.h"
#include "PhysicsTuning.h"
#include "ShapeLimits.h"
#include "SteadyBoxBoxAlgorithm.h"

namespace engine {

namespace {

// What a Bullet object stands for: userPointer is the Collider or the Rigidbody, userIndex the kind,
// userIndex2 the layer, userIndex3 these flags.
enum ObjectKind { StandaloneKind = 1, BodyKind = 2 };
// A static solid carries 0, a static trigger 1, a kinematic body 2, a trigger riding on a body 3
// and a dynamic body 6. PairFilter ORs the flags of both sides to judge a pair.
enum ObjectFlags { TriggerFlag = 1, WithBodyFlag = 2, DynamicFlag = 4 };

// Solid contacts count as touching up to this gap, metres.
constexpr float TouchSlop = 5e-4f;
// Rays longer than this are cut to it, metres.
constexpr float LongestRay = 10000.0f;

// Null for a standalone collider, whose userPointer is a Collider: the kind has to be checked
// before the cast.
Rigidbody* BodyOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == BodyKind) return static_cast<Rigidbody*>(o->getUserPointer());
    return nullptr;
}

Collider* ColliderOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == StandaloneKind) return static_cast<Collider*>(o->getUserPointer());
    return nullptr;
}

// Bullet damping d keeps (1 - d)^h of a velocity over h seconds; drag keeps 1 / (1 + drag * h).
float DampingFor(float drag, float h) {
    // Also keeps the power below from dividing by a zero step length.
    if (drag <= 0.0f || h <= 0.0f) return 0.0f;
    // With drag 2 and h 0.004 a step should keep 1 / 1.008 of the velocity. Over a second that is
    // (1 / 1.008)^250, about 0.136, so d is about 0.864, and Bullet's (1 - d)^0.004 gives 1 /
    // 1.008 again. The result depends on h, so it has to be computed anew when the substep length
    // changes.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * h), 1.0f / h), 0.0f, 1.0f);
}

bool SamePose(Vector3 a, const Quaternion& ra, Vector3 b, const Quaternion& rb) { return a == b && ra == rb; }

// Bullet's narrowphase for a pair only while the two objects' own bounds overlap. The broadphase
// tree keeps every pair whose fattened bounds overlap, and most of those are far apart; a pair
// whose bounds have parted (by more than twice the contact breaking distance) has no contact
// left, so its manifold is emptied rather than refreshed.
void CollideWhileBoundsOverlap(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair gets its algorithm the first time the near callback runs on it; before that it has no
    // manifold to empty.
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    // The manifolds stay registered with no points, so the solver gets no stale contacts from a
    // pair that is no longer tested, and GatherContacts skips them.
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

}  // namespace

// Decides which pairs of Bullet objects are tested at all: layers, triggers, and at least one
// moving side (a solid pair needs a dynamic body).
class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerCollisionMatrix& m) : matrix(m) {}

    // Bullet asks this when it finds a pair, not again on each step. A change to a layer, a flag
    // or the matrix therefore reaches pairs already found only when their objects are removed and
    // added again, which is what the dirty queues bring about.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a || !b || a->getUserIndex() == 0 || b->getUserIndex() == 0) return true;  // query probes
        if (!matrix.Collides(a->getUserIndex2(), b->getUserIndex2())) return false;
        const int fa = a->getUserIndex3();
        const int fb = b->getUserIndex3();
        // A trigger pair needs a body on either side, and a kinematic one will do: a static
        // trigger against a kinematic body gives 1 | 2 = 3 and passes, against a static solid 1 |
        // 0 = 1 and is dropped. Two solids need DynamicFlag, so a kinematic body against the floor
        // (2 | 0) is dropped as well.
        if (((fa | fb) & TriggerFlag) != 0) {
            if (((fa | fb) & WithBodyFlag) == 0) return false;
        } else if (((fa | fb) & DynamicFlag) == 0) {
            return false;
        }
        // A trigger riding on a body is an object of its own, so its owner is looked up through
        // the collider. Without this test it would keep touching the body it belongs to.
        const Rigidbody* ownerA = BodyOfObject(a);
        if (!ownerA) ownerA = ColliderOfObject(a)->AttachedRigidbody();
        const Rigidbody* ownerB = BodyOfObject(b);
        if (!ownerB) ownerB = ColliderOfObject(b)->AttachedRigidbody();
        // Two objects without an owner are not taken for siblings: null does not count as a shared
        // body.
        return !(ownerA && ownerA == ownerB);
    }

private:
    // Refers to the world's own table, so SetCollides is seen by the next pair tested without
    // telling the filter.
    const LayerCollisionMatrix& matrix;
};

// The substep length starts from an assumed fixed step of 0.02 s, so 0.02 / 5 = 0.004 s, because
// ConfigureBody needs a length for damping before the first step. Simulate replaces it once the
// real length differs.
PhysicsWorld::PhysicsWorld()
    : substeps(PhysicsTuning::Substeps),
      substepSeconds(0.02f / static_cast<float>(PhysicsTuning::Substeps)),
      boxPairs(std::make_unique<SteadyBoxBoxAlgorithm::CreateFunc>(
          ContactRedetection{PhysicsTuning::RedetectionMove, PhysicsTuning::RedetectionTurn})),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<ContactSolver>(
          ContactSolverOptions{PhysicsTuning::SimdContactRows, PhysicsTuning::SpreadPairRows, PhysicsTuning::SimdContactSetup})),
      pairFilter(std::make_unique<PairFilter>(layers)),
      dynamics(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get())) {
    dynamics->setGravity(ToBullet(gravity));
    // Has to be in place before objects are added, since pairs are filtered as they are found. It
    // replaces Bullet's own test of collision groups and masks.
    dynamics->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    if (PhysicsTuning::CollideOnlyOverlappingBounds) dispatcher->setNearCallback(CollideWhileBoundsOverlap);
    if (ContactRedetection{PhysicsTuning::RedetectionMove, PhysicsTuning::RedetectionTurn}.Enabled()) {
        // The dispatcher stores the bare pointer, so boxPairs has to live as long as the
        // dispatcher can create box pairs.
        dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxPairs.get());
    }
    btContactSolverInfo& info = dynamics->getSolverInfo();
    info.m_numIterations = PhysicsTuning::SolverIterations;
    info.m_splitImpulsePenetrationThreshold = PhysicsTuning::SplitImpulsePenetrationThreshold;
    // With this off, Bullet refreshes the bounds of active objects only. Code that moves a
    // sleeping or static object must call updateSingleAabb itself, as Teleport and SyncPoses do.
    dynamics->setForceUpdateAllAabbs(PhysicsTuning::UpdateSleepingBounds);
}

// Colliders and bodies may outlive the world, so each is taken out of Bullet and its pointers back
// to the world are cleared. Touches still open get no exit calls here.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders) {
        RemoveStandalone(c);
        c->physics = nullptr;
        c->body = nullptr;
    }
    for (Rigidbody* b : bodies) {
        RemoveFromBullet(b);
        b->physics = nullptr;
        b->colliders.clear();
    }
}

void PhysicsWorld::SetGravity(Vector3 value) {
    if (!value.IsFinite()) {
        LogWarning("PhysicsWorld::SetGravity(): refused a non-finite gravity");
        return;
    }
    gravity = value;
    dynamics->setGravity(ToBullet(value));
    for (Rigidbody* b : bodies) {
        // The world's setGravity passes over sleeping bodies, and bodies waiting to be built are
        // not in the world yet, so the value is set on each body directly.
        if (b->useGravity && !b->kinematic) b->body->setGravity(ToBullet(value));
        // A sleeping body would otherwise stay where it is under the new gravity.
        b->body->activate(true);
    }
}

void PhysicsWorld::SetSubsteps(int count) {
    if (count < 1 || count > 64) {
        LogWarning("PhysicsWorld::SetSubsteps(): {0} is outside 1..64", count);
        return;
    }
    // Nothing else is updated here: the next Simulate notices the changed substep length and
    // refreshes the damping of all bodies.
    substeps = count;
}

int PhysicsWorld::SolverIterations() const { return dynamics->getSolverInfo().m_numIterations; }

void PhysicsWorld::SetSolverIterations(int count) {
    if (count < 1 || count > 100) {
        LogWarning("PhysicsWorld::SetSolverIterations(): {0} is outside 1..100", count);
        return;
    }
    dynamics->getSolverInfo().m_numIterations = count;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!layers.SetCollides(layerA, layerB, !ignore)) {
        LogWarning("PhysicsWorld::IgnoreLayerCollision(): layers {0} and {1} are not both in 0..{2}", layerA, layerB,
                   LayerCount - 1);
        return;
    }
    // Pairs already found were filtered with the old table: let every object be found again.
    for (Rigidbody* b : bodies) BodyChanged(b);
    // The removal and re-adding happen at the next SyncTransforms, not in this call. Bodies
    // already queue the colliders they own; this loop also covers those that belong to no body.
    for (Collider* c : colliders) ColliderChanged(c);
}

// Collides is false for a layer out of range, so such a pair reads as ignored even though
// IgnoreLayerCollision refuses to set it.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !layers.Collides(layerA, layerB); }

// ---- registration -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    // Adding twice is harmless. No Bullet object exists yet after this call; the shape and the
    // object are made by the next RebuildDirty, which passes over colliders whose physics is not
    // this world, so that pointer is set before queueing.
    if (c->physics == this) return;
    c->physics = this;
    colliders.push_back(c);
    ColliderChanged(c);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    // The flag keeps a collider from being queued again for each change before the next rebuild,
    // which clears it.
    if (c->dirty) return;
    c->dirty = true;
    dirtyColliders.emplace_back(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (c->physics != this) return;
    // The exits go out first, while physics and body are still set, so the hooks find the collider
    // as it was during the touch.
    contacts.DropCollider(c);
    RemoveStandalone(c);
    if (Rigidbody* owner = c->body) {
        const auto it = std::find(owner->colliders.begin(), owner->colliders.end(), c);
        if (it != owner->colliders.end()) {
            // The compound points at this shape: rebuild it without the collider now.
            owner->colliders.erase(it);
            // The body leaves Bullet before it is built, because BuildBody ends by adding it and a
            // second add would register it twice.
            RemoveFromBullet(owner);
            BuildBody(owner);
        }
    }
    c->body = nullptr;
    c->physics = nullptr;
    // An entry may remain in dirtyColliders. RebuildDirty skips it because physics no longer
    // matches, and should the collider be added again before then, the duplicate entry is dropped
    // there.
    c->dirty = false;
    std::erase(colliders, c);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (b->physics == this) return;
    b->physics = this;
    bodies.push_back(b);
    const Transform* t = b->GetTransform();
    // Gives interpolation a real starting pose, so the body is not blended in from a default one.
    b->previousPosition = t->Position();
    b->previousRotation = t->Rotation();
    BodyChanged(b);
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
    if (b->dirty) return;
    b->dirty = true;
    dirtyBodies.emplace_back(b);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (b->physics != this) return;
    RemoveFromBullet(b);
    b->compound.reset();
    // The Bullet body lives on with its Rigidbody, so it must not keep a pointer to the compound
    // just destroyed or to a collider's shape.
    b->body->setCollisionShape(nullptr);
    b->colliders.clear();
    // Its colliders become static (or move to a body further up) at the next rebuild.
    for (Collider* c : colliders) {
        if (c->body != b) continue;
        c->body = nullptr;
        // Triggers riding on the body have objects of their own whose flags still say they have a
        // body; they are rebuilt with a new owner.
        RemoveStandalone(c);
        ColliderChanged(c);
    }
    b->physics = nullptr;
    b->dirty = false;
    std::erase(bodies, b);
}

// ---- building Bullet objects ----------------------------------------------------------------------

Rigidbody* PhysicsWorld::OwnerOf(const Collider* c) const {
    // The nearest registered body wins, starting with the collider's own object. A Rigidbody not
    // registered with this world is passed over and the search goes on upwards.
    for (const Transform* t = c->GetTransform(); t; t = t->Parent()) {
        if (Rigidbody* b = t->GetGameObject()->GetComponent<Rigidbody>(); b && b->physics == this) return b;
    }
    return nullptr;
}

// Works in phases: collect the changed colliders and the bodies they leave or join, take those
// bodies out of Bullet, remake the shapes, then build the bodies. Shapes are replaced only while
// no object in the world points at them.
void PhysicsWorld::RebuildDirty() {
    if (dirtyColliders.empty() && dirtyBodies.empty()) return;
    std::vector<Collider*> changed;
    std::unordered_set<Rigidbody*> touchedBodies;
    auto take = [&](Collider* c) {
        // Dropping duplicates matters: a collider taken twice would be pushed twice into its
        // body's list and would count double in its mass distribution.
        if (c && c->physics == this && std::find(changed.begin(), changed.end(), c) == changed.end()) {
            changed.push_back(c);
        }
    };
    for (const auto& ref : dirtyColliders) take(ref.Get());
    for (const auto& ref : dirtyBodies) {
        Rigidbody* b = ref.Get();
        if (!b || b->physics != this) continue;
        touchedBodies.insert(b);
        // Finds colliders below the body that may belong to it from now on; the loop after it
        // finds those it still holds though they have moved elsewhere in the hierarchy.
        for (Collider* c : b->GetComponentsInChildren<Collider>(true)) take(c);
        for (Collider* c : colliders) {
            if (c->body == b) take(c);
        }
    }
    dirtyColliders.clear();
    dirtyBodies.clear();

    std::vector<Rigidbody*> newOwners(changed.size(), nullptr);
    for (size_t i = 0; i < changed.size(); ++i) {
        Collider* c = changed[i];
        newOwners[i] = OwnerOf(c);
        // The old owner loses a part and the new one gains it, so both have to be rebuilt. If they
        // are the same body the set keeps it once.
        if (c->body) touchedBodies.insert(c->body);
        if (newOwners[i]) touchedBodies.insert(newOwners[i]);
    }
    for (Rigidbody* b : touchedBodies) {
        RemoveFromBullet(b);
        // Unchanged colliders keep their shapes and their places in the list; the changed ones are
        // appended again below if they still belong here.
        std::erase_if(b->colliders, [&](Collider* c) {
            return std::find(changed.begin(), changed.end(), c) != changed.end();
        });
    }
    for (size_t i = 0; i < changed.size(); ++i) {
        Collider* c = changed[i];
        // The standalone object uses the shape that the next lines replace, so it goes first.
        RemoveStandalone(c);
        const Vector3 scale = c->WorldScale();
        c->shape = c->CreateShape(scale);
        c->shapeScale = scale;
        c->body = newOwners[i];
        c->dirty = false;
        const Transform* t = c->GetTransform();
        c->syncedParent = t->Parent();
        c->syncedLocalPosition = t->LocalPosition();
        c->syncedLocalRotation = t->LocalRotation();
        // Only solid colliders become parts of a body's shape. A trigger keeps its own object even
        // with an owner, because "no contact response" is a flag of a whole Bullet object and not
        // of one child shape.
        if (c->body && !c->isTrigger) {
            c->body->colliders.push_back(c);
        } else {
            AddStandalone(c);
        }
    }
    // Walking the registration list instead of the set adds bodies in a repeatable order. The set
    // is ordered by pointer hashes, and Bullet's results depend on the order of its objects.
    for (Rigidbody* b : bodies) {
        if (touchedBodies.count(b)) {
            b->dirty = false;
            BuildBody(b);
        }
    }
}

void PhysicsWorld::RemoveFromBullet(Rigidbody* b) {
    if (!b->inWorld) return;
    // Where the body stood, the simulation goes on: whatever rested on it must not stay asleep.
    WakeTouching(b->body.get());
    // Comes after the waking: removal destroys the body's pairs and with them the manifolds
    // WakeTouching searches.
    dynamics->removeRigidBody(b->body.get());
    b->inWorld = false;
}

void PhysicsWorld::RemoveStandalone(Collider* c) {
    if (!c->standalone) return;
    WakeTouching(c->standalone.get());
    dynamics->removeCollisionObject(c->standalone.get());
    // Freed only once Bullet has let go of it. The erase below changes standaloneColliders, so
    // this method must not be called from a loop over that list.
    c->standalone.reset();
    std::erase(standaloneColliders, c);
}

void PhysicsWorld::AddStandalone(Collider* c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c->shape.get());
    const Vector3 position = c->WorldCenter();
    const Quaternion rotation = c->GetTransform()->Rotation();
    object->setWorldTransform(ToBullet(position, rotation));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    int ours = 0;
    if (c->isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        ours |= TriggerFlag;
        // Bullet skips a pair when both sides are inactive. A trigger kept active is still tested
        // against sleeping bodies, for instance when game code moves it over one.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A static solid counts as inactive, so its pairs with sleeping bodies cost no narrowphase
        // work; a moving body is active itself and gets the pair tested.
        object->forceActivationState(ISLAND_SLEEPING);
    }
    if (c->body) ours |= WithBodyFlag;
    if (PhysicsTuning::FrictionAnchors) flags |= btCollisionObject::CF_HAS_FRICTION_ANCHOR;
    object->setCollisionFlags(flags);
    object->setFriction(PhysicsTuning::SurfaceFriction);
    object->setUserPointer(c);
    object->setUserIndex(StandaloneKind);
    c->syncedLayer = c->GetGameObject()->Layer();
    object->setUserIndex2(c->syncedLayer);
    object->setUserIndex3(ours);
    c->syncedPosition = position;
    c->syncedRotation = rotation;
    // PairFilter decides about pairs, not this group and mask. They still count for
    // OverlapCollector, which keeps Bullet's default group test and lets this object through.
    dynamics->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    c->standalone = std::move(object);
    standaloneColliders.push_back(c);
}

// Derives centre of mass and shape from the list of colliders, chooses the pose to go on from, and
// adds the body to the world. The body must be out of Bullet when this is called, and the shapes
// of its colliders must be current.
void PhysicsWorld::BuildBody(Rigidbody* b) {
    const Transform* t = b->GetTransform();
    const Vector3 bodyPosition = t->Position();
    const Quaternion bodyRotation = t->Rotation();
    const Quaternion toLocal = Quaternion::Inverse(bodyRotation);

    struct Part {
        Vector3 position;
        Quaternion rotation;
        float volume = 0.0f;
    };
    std::vector<Part> parts;
    parts.reserve(b->colliders.size());
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (const Collider* c : b->colliders) {
        Part p{toLocal * (c->WorldCenter() - bodyPosition), (toLocal * c->GetTransform()->Rotation()).normalized(),
               c->Volume(c->shapeScale)};
        totalVolume += p.volume;
        weighted += p.position * p.volume;
        parts.push_back(p);
    }
    // The pose Bullet still holds is centred on this old value, so it is needed below to get back
    // to the object's origin.
    const Vector3 oldCenter = b->centerOfMass;
    // Weights each part by volume, as if all had one density: volumes 2 and 1 at x = 0 and x = 3
    // give (0 * 2 + 3 * 1) / 3 = 1. Without volume the centre is the object's origin.
    b->centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : Vector3::zero();

    btCollisionShape* shape = nullptr;
    // A single part without rotation against the body can serve as the shape itself, with the
    // body's centre moved to it. A turned part needs a compound, since Bullet gives a body's shape
    // no rotation of its own.
    if (parts.size() == 1 && Quaternion::Angle(parts[0].rotation, Quaternion::identity()) < 1e-3f) {
        b->compound.reset();
        b->centerOfMass = parts[0].position;
        shape = b->colliders[0]->shape.get();
    } else if (parts.empty()) {
        // Bullet needs some shape even for a body without solid colliders; it is kept in compound
        // so that it has an owner.
        b->compound = std::make_unique<btEmptyShape>();
        shape = b->compound.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            // Child i is made from colliders[i], and ColliderAt relies on that to turn Bullet's
            // child index back into a collider. Positions are relative to the centre of mass,
            // which is the origin of the Bullet body.
            compound->addChildShape(ToBullet(parts[i].position - b->centerOfMass, parts[i].rotation),
                                    b->colliders[i]->shape.get());
        }
        shape = compound.get();
        b->compound = std::move(compound);
    }
    b->body->setCollisionShape(shape);

    // Keep the simulated pose unless game code moved the Transform since it was written.
    Vector3 position = bodyPosition;
    Quaternion rotation = bodyRotation;
    // With interpolation the Transform holds a blended pose that lags behind the simulation.
    // Rebuilding from it would set the body back, so Bullet's pose is used unless the Transform
    // was changed.
    if (b->everSimulated && SamePose(bodyPosition, bodyRotation, b->syncedPosition, b->syncedRotation)) {
        const btTransform& current = b->body->getWorldTransform();
        rotation = FromBullet(current.getRotation());
        // With the old centre at x = 0, the new one at 0.1 and Bullet's origin at 2.0, the object
        // stays at 2.0 and the new Bullet origin becomes 2.1.
        position = FromBullet(current.getOrigin()) - rotation * oldCenter;
    }
    const btTransform pose = ToBullet(position + rotation * b->centerOfMass, rotation);
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->simPosition = position;
    b->simRotation = rotation;
    b->syncedPosition = bodyPosition;
    b->syncedRotation = bodyRotation;
    b->everSimulated = true;
    ConfigureBody(b);

    b->syncedLayer = b->GetGameObject()->Layer();
    // Pointer, kind, layer and flags have to be set before addRigidBody, because adding the body
    // can already run PairFilter on it.
    b->body->setUserPointer(b);
    b->body->setUserIndex(BodyKind);
    b->body->setUserIndex2(b->syncedLayer);
    b->body->setUserIndex3(WithBodyFlag | (b->kinematic ? 0 : DynamicFlag));
    dynamics->addRigidBody(b->body.get());
    b->inWorld = true;
    if (!b->kinematic) b->body->activate(true);
    // Triggers riding on this body keep their own objects; their flags depend on the body.
    for (Collider* c : standaloneColliders) {
        if (c->body == b && c->standalone) c->standalone->setUserIndex3(TriggerFlag | WithBodyFlag);
    }
}

void PhysicsWorld::ConfigureBody(Rigidbody* b) {
    btRigidBody& body = *b->body;
    // Read before setMassProps, which marks a body of zero mass as static; writing these flags
    // back below leaves that mark out.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body stays active, so its moves are tested against sleeping bodies too.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b->colliders.empty()) {
            // An empty shape cannot compute an inertia. A solid ball has 0.4 * m * r^2, so the
            // factor 0.1 corresponds to a radius of 0.5 m.
            inertia = btVector3(1, 1, 1) * (0.1f * b->mass);  // a ball of about half a metre
        } else {
            body.getCollisionShape()->calculateLocalInertia(b->mass, inertia);
        }
        body.setMassProps(b->mass, inertia);
        // This state is left over from being kinematic. It ignores plain activation calls and
        // would keep a dynamic body awake for good, so it has to be forced off.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    if (PhysicsTuning::FrictionAnchors) flags |= btCollisionObject::CF_HAS_FRICTION_ANCHOR;
    body.setCollisionFlags(flags);
    // Without the flag, adding the body to the world or changing the world's gravity would
    // overwrite the zero gravity set below.
    int bodyFlags = b->useGravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!PhysicsTuning::GyroscopicForces) bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(bodyFlags);
    body.setGravity(b->useGravity && !b->kinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
    body.setDamping(DampingFor(b->drag, substepSeconds), DampingFor(b->angularDrag, substepSeconds));
    const unsigned k = b->constraints;
    // A factor of 0 cancels forces and solver impulses along that world axis: freezing only Y
    // gives (1, 0, 1).
    body.setLinearFactor(btVector3((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1, (k & FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1, (k & FreezeRotationZ) ? 0 : 1));
    body.setSleepingThresholds(PhysicsTuning::LinearSleepThreshold, PhysicsTuning::AngularSleepThreshold);
    body.setFriction(PhysicsTuning::SurfaceFriction);
    // Recomputes the inverse inertia in world axes from the new mass and the body's present
    // rotation, which is why BuildBody sets the pose before calling here.
    body.updateInertiaTensor();
}

// ---- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // Comes first so that objects added since the last call have shapes and recorded poses before
    // SyncPoses compares them.
    RebuildDirty();
    SyncPoses();
    RebuildDirty();  // scale or layer changes found while syncing
}

// Moves a body at once and leaves its velocity alone. The caller records the synced pose if the
// Transform is to count as up to date.
void PhysicsWorld::Teleport(Rigidbody* b, Vector3 position, const Quaternion& rotation) {
    const btTransform pose = ToBullet(position + rotation * b->centerOfMass, rotation);
    b->body->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the difference between these two
    // transforms. Setting both keeps a jump from being taken for a very fast motion that would
    // throw whatever it touches.
    b->body->setInterpolationWorldTransform(pose);
    b->simPosition = position;
    b->simRotation = rotation;
    // With previous and current pose equal, interpolation does not draw the body sliding through
    // the jump.
    b->previousPosition = position;
    b->previousRotation = rotation;
    if (!b->kinematic) b->body->activate(true);
    if (b->inWorld) dynamics->updateSingleAabb(b->body.get());
}

void PhysicsWorld::SyncPoses() {
    for (Rigidbody* b : bodies) {
        Transform* t = b->GetTransform();
        if (b->GetGameObject()->Layer() != b->syncedLayer) BodyChanged(b);
        const Vector3 position = t->Position();
        const Quaternion rotation = t->Rotation();
        if (SamePose(position, rotation, b->syncedPosition, b->syncedRotation)) continue;
        if (!position.IsFinite() || !rotation.IsFinite()) {
            LogWarning("PhysicsWorld::SyncTransforms(): refused a non-finite pose on {0}", b->Name());
            // Game code gets back the last simulated pose, and the bad values do not reach Bullet.
            t->SetPositionAndRotation(b->simPosition, b->simRotation);
        } else {
            Teleport(b, position, rotation);
        }
        // Read back instead of copied: a Transform below a parent may return slightly different
        // values than were set, and the next comparison must not take that for a move.
        b->syncedPosition = t->Position();
        b->syncedRotation = t->Rotation();
    }
    for (Collider* c : colliders) {
        const Transform* t = c->GetTransform();
        // Moved to another parent, rescaled, or (as part of a body) moved against the body: rebuild.
        const bool partMoved = c->body && !c->isTrigger && c->body->GetTransform() != t &&
                               !SamePose(t->LocalPosition(), t->LocalRotation(), c->syncedLocalPosition,
                                         c->syncedLocalRotation);
        if (t->Parent() != c->syncedParent || partMoved || !(c->WorldScale() == c->shapeScale)) ColliderChanged(c);
    }
    for (Collider* c : standaloneColliders) {
        if (c->GetGameObject()->Layer() != c->syncedLayer) ColliderChanged(c);
        const Vector3 position = c->WorldCenter();
        const Quaternion rotation = c->GetTransform()->Rotation();
        if (SamePose(position, rotation, c->syncedPosition, c->syncedRotation)) continue;
        c->syncedPosition = position;
        c->syncedRotation = rotation;
        if (!position.IsFinite() || !rotation.IsFinite()) {
            LogWarning("PhysicsWorld::SyncTransforms(): refused a non-finite pose on {0}", c->Name());
            continue;
        }
        c->standalone->setWorldTransform(ToBullet(position, rotation));
        // Static solids are inactive, so Bullet would keep the old bounds and look for pairs in
        // the wrong place.
        dynamics->updateSingleAabb(c->standalone.get());
    }
}

// Contacts come last, so enter and exit hooks run with the Transforms already written, and what
// the hooks change is picked up by the next sync.
void PhysicsWorld::FixedStep(World& /*world*/, float fixedDeltaTime) {
    // Written this way round so that NaN is refused as well as zero and negative steps.
    if (!(fixedDeltaTime > 0.0f)) return;
    SyncTransforms();
    Simulate(fixedDeltaTime);
    WriteBack();
    GatherContacts();
}

void PhysicsWorld::Simulate(float fixedDeltaTime) {
    const float h = fixedDeltaTime / static_cast<float>(substeps);
    // The tolerance keeps rounding in the step length from recomputing two powers per body at each
    // step.
    if (std::fabs(h - substepSeconds) > 1e-7f) {
        substepSeconds = h;
        for (Rigidbody* b : bodies) {
            b->body->setDamping(DampingFor(b->drag, h), DampingFor(b->angularDrag, h));
        }
    }
    struct Move {
        Rigidbody* body;
        Vector3 fromPosition, toPosition;
        Quaternion fromRotation, toRotation;
    };
    std::vector<Move> moves;
    for (Rigidbody* b : bodies) {
        // Kept for GatherContacts: after the step the solver has already taken out the approach
        // speed that an enter should report.
        b->velocityBeforeStep = b->Velocity();
        b->previousPosition = b->simPosition;
        b->previousRotation = b->simRotation;
        b->wasActive = b->body->isActive();
        if (!b->movePosition && !b->moveRotation) continue;
        // Either half of the request may be missing; the body then keeps its simulated position or
        // rotation. A request serves one step and is cleared.
        const Vector3 to = b->movePosition.value_or(b->simPosition);
        const Quaternion toRotation = b->moveRotation.value_or(b->simRotation);
        b->movePosition.reset();
        b->moveRotation.reset();
        if (b->kinematic) {
            // Kinematic bodies glide over the substeps, while dynamic ones jump to the target
            // before the first.
            moves.push_back({b, b->simPosition, to, b->simRotation, toRotation});
        } else {
            Teleport(b, to, toRotation);
            b->previousPosition = b->simPosition;
        }
    }
    for (int k = 1; k <= substeps; ++k) {
        // Counting from 1 ends the last substep on the target: with 5 substeps f is 0.2, 0.4, 0.6,
        // 0.8 and 1.
        const float f = static_cast<float>(k) / static_cast<float>(substeps);
        for (const Move& m : moves) {
            const Vector3 p = Vector3::LerpUnclamped(m.fromPosition, m.toPosition, f);
            const Quaternion r = Quaternion::Slerp(m.fromRotation, m.toRotation, f);
            // Unlike Teleport this leaves the interpolation transform behind, so Bullet sees the
            // motion of one substep as velocity and the body pushes and carries what it touches.
            m.body->body->setWorldTransform(ToBullet(p + r * m.body->centerOfMass, r));
            m.body->simPosition = p;
            m.body->simRotation = r;
        }
        for (Rigidbody* b : bodies) {
            if (b->kinematic || (b->force == Vector3::zero() && b->torque == Vector3::zero())) continue;
            // Bullet clears applied forces at the end of each stepSimulation call, so the force
            // for the fixed step is applied again in each substep.
            b->body->applyCentralForce(ToBullet(b->force) * b->body->getLinearFactor());
            b->body->applyTorque(ToBullet(b->torque));
        }
        // With 0 as the maximum of substeps Bullet takes exactly one step of length h and does not
        // save up time between calls.
        dynamics->stepSimulation(h, 0, h);
    }
    // Bullet counts still time against its own (longer) delay: run that clock faster.
    const float extraStill = fixedDeltaTime * (gDeactivationTime / PhysicsTuning::SleepDelay - 1.0f);
    for (Rigidbody* b : bodies) {
        b->force = Vector3::zero();
        b->torque = Vector3::zero();
        btRigidBody& body = *b->body;
        // A clock above zero belongs to a body that was slow in the last substep. With Bullet's
        // default of 2 s and a step of 0.02 s the extra is 0.02 * (2 / 0.5 - 1) = 0.06, so the
        // clock gains 0.08 per step and passes 2 s after about 0.5 s. A moving body has its clock
        // at 0 and gains nothing.
        if (extraStill > 0.0f && body.getDeactivationTime() > 0.0f && body.getActivationState() == ACTIVE_TAG) {
            body.setDeactivationTime(body.getDeactivationTime() + extraStill);
        }
    }
    for (const Move& m : moves) {
        Transform* t = m.body->GetTransform();
        t->SetPositionAndRotation(m.body->simPosition, m.body->simRotation);
        // Recorded so that the next SyncPoses does not take the world's own write for a move by
        // game code.
        m.body->syncedPosition = t->Position();
        m.body->syncedRotation = t->Rotation();
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies) {
        // Kinematic bodies were written at the end of Simulate.
        if (b->kinematic || !b->inWorld) continue;
        // Skips bodies that slept through the whole step. wasActive lets through one that fell
        // asleep during it, whose last bit of movement still has to be written.
        if (!b->wasActive && !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        const Quaternion rotation = FromBullet(pose.getRotation());
        const Vector3 position = FromBullet(pose.getOrigin()) - rotation * b->centerOfMass;
        // A pose that has become non-finite is not written; the Transform and the simulated pose
        // stay at the last good one.
        if (!position.IsFinite() || !rotation.IsFinite()) continue;
        b->simPosition = position;
        b->simRotation = rotation;
        Transform* t = b->GetTransform();
        t->SetPositionAndRotation(position, rotation);
        b->syncedPosition = t->Position();
        b->syncedRotation = t->Rotation();
    }
}

void PhysicsWorld::AfterFixedSteps(World& /*world*/, float interpolation) {
    for (Rigidbody* b : bodies) {
        if (b->interpolation != RigidbodyInterpolation::Interpolate || !b->inWorld) continue;
        if (SamePose(b->previousPosition, b->previousRotation, b->simPosition, b->simRotation)) continue;
        Transform* t = b->GetTransform();
        // Shows the body between its last two poses: x from 1 to 2 with interpolation 0.25 gives
        // 1.25, so what is seen trails the simulation by up to one step.
        t->SetPositionAndRotation(Vector3::LerpUnclamped(b->previousPosition, b->simPosition, interpolation),
                                  Quaternion::Slerp(b->previousRotation, b->simRotation, interpolation));
        // The blended pose counts as synced. Otherwise the next SyncPoses would teleport the body
        // back to it and lose part of each step.
        b->syncedPosition = t->Position();
        b->syncedRotation = t->Rotation();
    }
}

// ---- contacts -----------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    if (Collider* c = ColliderOfObject(object)) return c;
    const Rigidbody* b = BodyOfObject(object);
    if (!b || b->colliders.empty()) return nullptr;
    // A lone collider may be the body's shape itself, in which case Bullet gives no useful child
    // index.
    if (b->colliders.size() == 1) return b->colliders[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(b->colliders.size())) return nullptr;
    return b->colliders[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::GatherContacts() {
    contacts.BeginStep();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Manifolds outlive their contacts, among them those emptied by CollideWhileBoundsOverlap.
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const bool trigger = ((oa->getUserIndex3() | ob->getUserIndex3()) & TriggerFlag) != 0;
        // Resting solids may hover slightly, so a gap of 0.3 mm still counts as a touch for them.
        // A trigger has to be reached or overlapped.
        const float slop = trigger ? 0.0f : TouchSlop;
        int first = -1;
        for (int p = 0; p < points && first < 0; ++p) {
            if (m->getContactPoint(p).getDistance() <= slop) first = p;
        }
        if (first < 0) continue;
        // The child indices of the first touching point tell which collider of each body is meant.
        const btManifoldPoint& pt = m->getContactPoint(first);
        Collider* a = ColliderAt(oa, pt.m_index0);
        Collider* b = ColliderAt(ob, pt.m_index1);
        if (!a || !b || a == b) continue;
        // Touch has to run for triggers too, as it marks the pair as seen in this step. Contact
        // details are gathered only for a solid pair that is new.
        if (!contacts.Touch(a, b, trigger) || trigger) continue;
        std::vector<ContactPoint> list;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& q = m->getContactPoint(p);
            if (q.getDistance() > slop) continue;
            list.push_back({FromBullet((q.getPositionWorldOnA() + q.getPositionWorldOnB()) * 0.5f),
                            FromBullet(q.m_normalWorldOnB)});
        }
        const Rigidbody* ba = a->AttachedRigidbody();
        const Rigidbody* bb = b->AttachedRigidbody();
        const Vector3 va = ba ? ba->velocityBeforeStep : Vector3::zero();
        const Vector3 vb = bb ? bb->velocityBeforeStep : Vector3::zero();
        // Fills in the event Touch has just added to the end of the list, so no other Touch may
        // come between the two calls.
        contacts.SetEnterDetails(std::move(list), vb - va);
    }
    // The hooks run here, after the loop, because they may remove colliders and so change the
    // manifolds the loop walks.
    contacts.EndStep();
}

void PhysicsWorld::WakeTouching(const btCollisionObject* object) {
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        // Manifolds without points count too, so neighbours that are merely close are woken as
        // well. Waking one that need not move costs little, as it falls asleep again.
        if (m->getBody0() == object) const_cast<btCollisionObject*>(m->getBody1())->activate(true);
        if (m->getBody1() == object) const_cast<btCollisionObject*>(m->getBody0())->activate(true);
    }
}

// ---- queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider* c, LayerMask mask, bool includeTriggers) const {
    // Takes null, which ColliderAt returns for an object or child it cannot resolve.
    return c && c->physics == this && mask.Contains(c->GetGameObject()->Layer()) && (includeTriggers || !c->isTrigger);
}

namespace {

struct RayCollector final : btCollisionWorld::RayResultCallback {
    std::function<Collider*(const btCollisionObject*, int)> resolve;
    std::function<bool(const Collider*)> accept;
    btVector3 from, to;
    float length = 0.0f;
    bool collectAll = false;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o && o->getUserIndex() != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = resolve(r.m_collisionObject, child);
        // Returning the present fraction leaves the ray's length as it was, so a rejected collider
        // does not hide those behind it.
        if (!accept(c)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const RaycastHit hit{c, FromBullet(from.lerp(to, r.m_hitFraction)), FromBullet(normal.normalized()),
                             r.m_hitFraction * length};
        // The closest fraction is not lowered here, so farther objects are still reported.
        if (collectAll) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        hits.assign(1, hit);
        // Shortens the ray to this hit, so Bullet reports only nearer ones from here on and the
        // last one stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::function<Collider*(const btCollisionObject*, int)> resolve;
    std::function<bool(const Collider*)> accept;
    std::vector<Collider*> found;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance is a gap
        // and not an overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe on either side, so the other object and its child index have
        // to be picked together.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = resolve(other, probeFirst ? index1 : index0);
        // One collider can give several contact points but is listed once.
        if (accept(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 bool includeTriggers) {
    if (!ray.origin.IsFinite() || !ray.direction.IsFinite() || ray.direction.sqrMagnitude() < 0.5f ||
        std::isnan(maxDistance)) {
        LogWarning("PhysicsWorld::Raycast(): refused a ray with a non-finite or zero part");
        return {};
    }
    // An infinite distance is accepted and cut to the longest ray; NaN was refused above because
    // clamp would let it through.
    const float length = std::clamp(maxDistance, 0.0f, LongestRay);
    if (length <= 0.0f) return {};
    // Makes moves by game code since the last step count. Interpolated bodies are hit where the
    // simulation has them, not at the blended pose shown.
    SyncTransforms();
    RayCollector collector;
    collector.resolve = [this](const btCollisionObject* o, int i) { return ColliderAt(o, i); };
    collector.accept = [&](const Collider* c) { return Accepts(c, mask, includeTriggers); };
    collector.from = ToBullet(ray.origin);
    collector.to = ToBullet(ray.origin + ray.direction * length);
    collector.length = length;
    collector.collectAll = true;
    dynamics->rayTest(collector.from, collector.to, collector);
    // Bullet reports hits in the order of its tree, not by distance.
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return collector.hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                bool includeTriggers) {
    if (!ray.origin.IsFinite() || !ray.direction.IsFinite() || ray.direction.sqrMagnitude() < 0.5f ||
        std::isnan(maxDistance)) {
        LogWarning("PhysicsWorld::Raycast(): refused a ray with a non-finite or zero part");
        return std::nullopt;
    }
    const float length = std::clamp(maxDistance, 0.0f, LongestRay);
    if (length <= 0.0f) return std::nullopt;
    SyncTransforms();
    RayCollector collector;
    collector.resolve = [this](const btCollisionObject* o, int i) { return ColliderAt(o, i); };
    collector.accept = [&](const Collider* c) { return Accepts(c, mask, includeTriggers); };
    collector.from = ToBullet(ray.origin);
    collector.to = ToBullet(ray.origin + ray.direction * length);
    collector.length = length;
    dynamics->rayTest(collector.from, collector.to, collector);
    // Without collectAll the collector keeps a single hit, replaced by each nearer one.
    if (collector.hits.empty()) return std::nullopt;
    return collector.hits.front();
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, Vector3 center, const Quaternion& rotation,
                                             LayerMask mask, bool includeTriggers) {
    SyncTransforms();
    // The probe is not added to the world; contactTest takes it from the stack, so the query
    // leaves no pairs behind.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBullet(center, rotation.normalized()));
    OverlapCollector collector;
    collector.probe = &probe;
    collector.resolve = [this](const btCollisionObject* o, int i) { return ColliderAt(o, i); };
    collector.accept = [&](const Collider* c) { return Accepts(c, mask, includeTriggers); };
    dynamics->contactTest(&probe, collector);
    return collector.found;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, const Quaternion& rotation,
                                                LayerMask mask, bool includeTriggers) {
    if (!center.IsFinite() || !halfExtents.IsFinite() || !rotation.IsFinite()) {
        LogWarning("PhysicsWorld::OverlapBox(): refused a non-finite box");
        return {};
    }
    // Signs are dropped and flat sides get a little thickness: (0.5, 0, -0.2) becomes (0.5,
    // 0.00001, 0.2).
    const Vector3 half = Vector3::Max(Vector3{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)},
                                      Vector3::one() * 1e-5f);
    btBoxShape box(ToBullet(half));
    // Bullet counts a box's margin inside its half extents, so setting it leaves the outer size as
    // asked.
    box.setMargin(ShapeLimits::BoxMargin(std::min({half.x, half.y, half.z})));
    return Overlap(box, center, rotation, mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, bool includeTriggers) {
    if (!center.IsFinite() || !std::isfinite(radius)) {
        LogWarning("PhysicsWorld::OverlapSphere(): refused a non-finite sphere");
        return {};
    }
    // As with the box, a negative radius is taken as positive and a zero one is raised to 0.01 mm.
    btSphereShape sphere(std::max(std::fabs(radius), 1e-5f));
    return Overlap(sphere, center, Quaternion::identity(), mask, includeTriggers);
}

}  // namespace engine
