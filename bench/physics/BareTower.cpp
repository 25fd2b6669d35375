/*
 * Copies the tower's pieces out of a temporary engine world into plain Bullet bodies and steps
 * them 0.02 s at a time, split into substeps. The constructor turns the settings into a
 * broadphase, a solver, box-box detection and solver flags, then adds the statics and the pieces.
 * A piece's number indexes both the bodies and their presence flags; removal clears the flag and
 * keeps the body, so later numbers never shift. Two settings live in Bullet globals, which is why
 * they are written at construction and again at each step.
 */
#include "BareTower.h"

#include <BulletDynamics/ConstraintSolver/btNNCGConstraintSolver.h>

#include <algorithm>
#include <cmath>

#include "OrderSolver.h"
#include "StackSolver.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/ShapeLimits.h"
#include "platform/engine/physics/ContactSolver.h"

namespace {

constexpr float FixedStep = 0.02f;
constexpr float AngularDrag = 0.05f;  // the engine Rigidbody's default, 1/s
constexpr float SweepBounds = 10.0f;  // metres round the origin the sweep-and-prune broadphase covers

btTransform PoseOf(const engine::GameObject* o) {
    const engine::Vector3 p = o->GetTransform()->Position();
    const engine::Quaternion r = o->GetTransform()->Rotation();
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
}

}  // namespace

namespace {

// Bullet's narrowphase for a pair only while the two bodies' own bounds overlap: the broadphase
// tree keeps pairs whose fattened bounds overlap, most of them far apart.
void NearWhileBoundsOverlap(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair without an algorithm has not been through the narrowphase, so it has no contacts to
    // drop.
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    // The manifold outlives the overlap because the tree still keeps the pair. Left filled, its
    // old points would go on reaching the solver as contacts between boxes that have parted.
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

}  // namespace

// Bullet calls this once per substep. Substep 0 divides evenly by any interval, so each step opens
// with a full detection. With collideEvery 3 and 4 substeps, substeps 0 and 3 detect in full, 1
// and 2 only refresh, and the next step detects again at once.
void SparseCollisionWorld::performDiscreteCollisionDetection() {
    if (collideEvery <= 1 || substep % collideEvery == 0) {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        return;
    }
    btDispatcher* pairs = getDispatcher();
    for (int m = 0; m < pairs->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = pairs->getManifoldByIndexInternal(m);
        // Recomputes each point's depth from the current poses. Bounds, pairs and new points are
        // left alone here, so a fresh touch waits for the next full detection.
        manifold->refreshContactPoints(manifold->getBody0()->getWorldTransform(), manifold->getBody1()->getWorldTransform());
    }
}

// Members are built in declaration order, each from the ones before it: configuration, dispatcher,
// broadphase, solver, world. The dispatcher may be given the address of steadyBoxes, so that
// member has to stay declared ahead of it in order to be destroyed after it.
BareTower::BareTower(const TowerBuild& build, const SolverSettings& s)
    : settings(s),
      steadyBoxes(engine::ContactRedetection{s.redetectMove, s.redetectTurn}),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(s.axisSweep ? std::unique_ptr<btBroadphaseInterface>(std::make_unique<btAxisSweep3>(
                                   btVector3(-SweepBounds, -SweepBounds, -SweepBounds), btVector3(SweepBounds, SweepBounds, SweepBounds)))
                             : std::make_unique<btDbvtBroadphase>()) {
    // One solver is chosen and the first match wins: with topDown and nncg both set, StackSolver
    // runs and nncg has no effect.
    if (s.topDown) {
        solver = std::make_unique<StackSolver>();
    } else if (s.symmetricOrder || s.shuffledOnce) {
        solver = std::make_unique<OrderSolver>(s.symmetricOrder ? OrderSolver::Order::Symmetric : OrderSolver::Order::ShuffledOnce);
    } else if (s.nncg) {
        solver = std::make_unique<btNNCGConstraintSolver>();
    } else if (s.simdRows || s.spreadPairs || s.simdSetup) {
        solver = std::make_unique<engine::ContactSolver>(engine::ContactSolverOptions{s.simdRows, s.spreadPairs, s.simdSetup});
    } else {
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    }
    world = std::make_unique<SparseCollisionWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    world->collideEvery = s.collideEvery;
    if (s.boundsCheck) dispatcher->setNearCallback(NearWhileBoundsOverlap);
    // The convex hull algorithm works from support points, which boxes have too, so registering it
    // for box pairs sends them through GJK.
    if (s.gjk) {
        dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                configuration->getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                                                               CONVEX_HULL_SHAPE_PROXYTYPE));
    }
    // Registering replaces the box-box entry, so this must stay after the GJK line; with a
    // tolerance enabled, the steady algorithm is the one used.
    if (steadyBoxes.tolerance.Enabled()) dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &steadyBoxes);
    gContactBreakingThreshold = s.aabbPadding;
    gDbvtMargin = s.treeMargin;
    // With the flag set, Bullet takes the smaller of the global threshold and a distance scaled to
    // the shapes. Clearing it leaves the global threshold alone in charge.
    if (s.absoluteBreaking) {
        dispatcher->setDispatcherFlags(dispatcher->getDispatcherFlags() &
                                       ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    }
    world->setGravity(btVector3(0, -9.81f, 0));
    world->setForceUpdateAllAabbs(engine::PhysicsTuning::UpdateSleepingBounds);
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = s.iterations;
    info.m_splitImpulse = s.splitImpulse ? 1 : 0;
    info.m_splitImpulsePenetrationThreshold = s.splitThreshold;
    info.m_warmstartingFactor = s.warmStarting;
    info.m_erp2 = s.erp2;
    info.m_leastSquaresResidualThreshold = s.residualThreshold;
    info.m_linearSlop = s.linearSlop;
    info.m_globalCfm = s.globalCfm;
    info.m_sor = s.sor;
    if (s.warmStarting <= 0.0f) info.m_solverMode &= ~SOLVER_USE_WARMSTARTING;
    if (s.frictionDirectionCaching) info.m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    if (s.twoFrictionDirections) info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    if (s.randomOrder) info.m_solverMode |= SOLVER_RANDMIZE_ORDER;
    if (s.interleave) info.m_solverMode |= SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    if (s.fixedFrictionDirection) info.m_solverMode |= SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;

    // Only poses, sizes and masses are read from this world. The Bullet objects keep no pointer
    // into it, so it can go when the constructor returns.
    engine::World scratch;
    const std::vector<tower::GameTower> towers = BuildTowers(scratch, build);
    auto boxOf = [&](const engine::GameObject* o) {
        const engine::Vector3 half = o->GetComponent<engine::BoxCollider>()->Size() * 0.5f;
        auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        const float smallest = std::min({half.x, half.y, half.z});
        // The margin is carved out of the box, so it may not exceed the smallest half extent. A 75
        // x 25 x 25 mm block has 12.5 mm there, so a setting of 40 mm becomes 12.5 mm. A negative
        // setting picks the engine's rule.
        shape->setMargin(s.margin >= 0.0f ? std::min(s.margin, smallest) : engine::ShapeLimits::BoxMargin(smallest));
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    };
    const int anchors = s.frictionAnchors ? btCollisionObject::CF_HAS_FRICTION_ANCHOR : 0;
    // Only the first tower's floor and desk become bodies, however many towers there are.
    for (const engine::GameObject* o : {towers.front().floor.Get(), towers.front().desk.Get()}) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(boxOf(o));
        object->setWorldTransform(PoseOf(o));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | anchors);
        // Bullet skips pairs in which both objects are inactive, so a sleeping block on the desk
        // costs no narrowphase.
        object->forceActivationState(ISLAND_SLEEPING);
        object->setFriction(engine::PhysicsTuning::SurfaceFriction);
        world->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(object));
    }
    // Numbers run through the blocks tower by tower, then the targets: two towers of 54 blocks
    // give blocks 0 to 107 and targets 108 and 109. EngineTower numbers its pieces the same way,
    // so a number means the same piece in both.
    std::vector<const engine::GameObject*> pieces;
    for (const tower::GameTower& t : towers) {
        for (const auto& b : t.blocks) pieces.push_back(b.Get());
    }
    for (const tower::GameTower& t : towers) pieces.push_back(t.target.Get());
    const float h = FixedStep / static_cast<float>(s.substeps);
    // Bullet scales spin by (1 - d)^h per substep, while the drag wanted is a factor of 1 / (1 +
    // 0.05 h); this solves for d. With 10 substeps h is 0.002, the factor is 0.9999, and its 500th
    // power is about 0.951, so d is about 0.049.
    const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + AngularDrag * h), 1.0f / h);
    for (const engine::GameObject* o : pieces) {
        btBoxShape* shape = boxOf(o);
        const float mass = o->GetComponent<engine::Rigidbody>()->Mass();
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        inertia *= s.inertiaScale;
        // Without a motion state the body's own world transform is the pose, and Position and
        // Rotation read it directly.
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(PoseOf(o));
        body->setFriction(engine::PhysicsTuning::SurfaceFriction);
        body->setDamping(0.0f, angularDamping);
        body->setSleepingThresholds(s.linearSleep, s.angularSleep);
        body->setCollisionFlags(body->getCollisionFlags() | anchors);
        if (s.contactStiffness > 0.0f) body->setContactStiffnessAndDamping(s.contactStiffness, s.contactDamping);
        // Bullet enables this term on new bodies, so only switching it off takes code.
        if (!s.gyroscopic) body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        world->addRigidBody(body.get());
        bodies.push_back(std::move(body));
        present.push_back(true);
    }
}

// Bodies, statics and shapes are declared after the world and so are freed before it. Taking them
// out here keeps the world from holding dangling pointers; pieces already removed must not be
// taken out twice.
BareTower::~BareTower() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (present[i]) world->removeRigidBody(bodies[i].get());
    }
    for (auto& o : statics) world->removeCollisionObject(o.get());
}

void BareTower::Step() {
    // Another BareTower with other settings may have written these globals since this one last
    // stepped.
    gContactBreakingThreshold = settings.aabbPadding;
    gDbvtMargin = settings.treeMargin;
    const float h = FixedStep / static_cast<float>(settings.substeps);
    for (int k = 0; k < settings.substeps; ++k) {
        world->substep = k;
        // A maximum of 0 substeps makes Bullet advance by exactly h per call, with no accumulator,
        // so the substep counter matches what really runs.
        world->stepSimulation(h, 0, h);
    }
    // The same half-second sleep delay as PhysicsWorld, so both towers settle alike.
    const float extraStill = FixedStep * (gDeactivationTime / engine::PhysicsTuning::SleepDelay - 1.0f);
    for (auto& b : bodies) {
        // A timer above zero means the body was still in the last substep, so moving bodies gain
        // nothing. With Bullet's default limit of 2 s and a delay of 0.5 s, the extra is 0.06 s on
        // top of the 0.02 s simulated, and the limit is passed after about 25 steps.
        if (b->getDeactivationTime() > 0.0f && b->getActivationState() == ACTIVE_TAG) {
            b->setDeactivationTime(b->getDeactivationTime() + extraStill);
        }
    }
}

// Activation also zeroes the still time, so each piece has to sit out the whole sleep delay again.
void BareTower::WakeAll() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (present[i]) bodies[i]->activate(true);
    }
}

void BareTower::Remove(int piece) {
    const auto i = static_cast<size_t>(piece);
    if (!present[i]) return;
    btRigidBody* body = bodies[i].get();
    // Touching pieces are woken before the removal, because the manifolds that identify them go
    // with the body. Otherwise sleeping blocks above would hang in the air.
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getBody0() == body) const_cast<btCollisionObject*>(manifold->getBody1())->activate(true);
        if (manifold->getBody1() == body) const_cast<btCollisionObject*>(manifold->getBody0())->activate(true);
    }
    world->removeRigidBody(body);
    present[i] = false;
}

engine::Vector3 BareTower::Position(int piece) const {
    const btVector3 p = bodies[static_cast<size_t>(piece)]->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
}

engine::Quaternion BareTower::Rotation(int piece) const {
    const btQuaternion r = bodies[static_cast<size_t>(piece)]->getWorldTransform().getRotation();
    return {r.x(), r.y(), r.z(), r.w()};
}

// Bullet's isActive is also true for a body that is ready to sleep but whose island is still
// awake, so such pieces count.
int BareTower::AwakeCount() const {
    int awake = 0;
    for (size_t i = 0; i < bodies.size(); ++i) awake += present[i] && bodies[i]->isActive() ? 1 : 0;
    return awake;
}
