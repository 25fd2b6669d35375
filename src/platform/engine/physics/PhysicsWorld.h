#pragma once
// The simulation of one World: rigid bodies, colliders, contacts and queries, on Bullet.
// Stepped once per fixed step (several substeps each); Transforms are read before the step,
// so moving one from game code teleports its body, and written after it.

#include <memory>
#include <optional>
#include <vector>

#include "../core/Layers.h"
#include "../core/WorldSystem.h"
#include "../math/Quaternion.h"
#include "../math/Ray.h"
#include "../math/Vector3.h"
#include "ContactTracker.h"
#include "LayerCollisionMatrix.h"
#include "RaycastHit.h"

struct btCollisionAlgorithmCreateFunc;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;
class World;

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(World& world, float fixedDeltaTime) override;
    void AfterFixedSteps(World& world, float interpolation) override;

    /// m/s², (0, -9.81, 0) by default.
    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 metresPerSecondSquared);
    /// Simulation steps per fixed step, 1..64 (PhysicsTuning::Substeps by default: fewer let a tall
    /// tower of tabletop blocks creep apart).
    int Substeps() const { return substeps; }
    void SetSubsteps(int count);
    /// Contact solver passes per substep, 1..100.
    int SolverIterations() const;
    void SetSolverIterations(int count);

    /// Nearest collider on a layer in mask that the ray meets within maxDistance metres.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask, bool includeTriggers = false);
    /// Every such collider, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, bool includeTriggers = false);
    /// Colliders on a layer in mask overlapping a box (half extents in metres), each once.
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, const Quaternion& rotation, LayerMask mask,
                                      bool includeTriggers = false);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask, bool includeTriggers = false);

    /// Bodies on these two layers pass through each other (triggers ignore them too).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    /// Applies colliders, bodies and Transforms changed by game code now instead of at the next step
    /// (queries do this themselves).
    void SyncTransforms();

    int BodyCount() const { return static_cast<int>(bodies.size()); }
    int ColliderCount() const { return static_cast<int>(colliders.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    class PairFilter;

    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void ColliderChanged(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void BodyChanged(Rigidbody* body);

    void RebuildDirty();
    void RemoveFromBullet(Rigidbody* body);
    void RemoveStandalone(Collider* collider);
    void AddStandalone(Collider* collider);
    void BuildBody(Rigidbody* body);
    void ConfigureBody(Rigidbody* body);
    void SyncPoses();
    void Teleport(Rigidbody* body, Vector3 position, const Quaternion& rotation);
    void Simulate(float fixedDeltaTime);
    void WriteBack();
    void GatherContacts();
    void WakeTouching(const btCollisionObject* object);
    Rigidbody* OwnerOf(const Collider* collider) const;
    Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;
    bool Accepts(const Collider* collider, LayerMask mask, bool includeTriggers) const;
    std::vector<Collider*> Overlap(btCollisionShape& shape, Vector3 center, const Quaternion& rotation, LayerMask mask,
                                   bool includeTriggers);

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    int substeps;
    LayerCollisionMatrix layers;
    ContactTracker contacts;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Collider*> standaloneColliders;
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Ref<Rigidbody>> dirtyBodies;
    float substepSeconds;  ///< of the last step, which the bodies' damping was set for

    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxPairs;  ///< box-box contacts (outlives the dispatcher)
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
};

}  // namespace engine
