// The engine's contact solver and steady box-box contacts against Bullet's own solver and box-box
// detector, on bare Bullet worlds: the same scenes must move the same way, step by step.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/physics/ContactSolver.h"
#include "platform/engine/physics/PhysicsTuning.h"
#include "platform/engine/physics/SteadyBoxBoxAlgorithm.h"

namespace engine {
namespace {

// One 0.02 s physics step divided by the number of substeps; with 4 of them it would be 0.005 s.
constexpr float Substep = 0.02f / static_cast<float>(PhysicsTuning::Substeps);  // seconds

// Sizes are half extents, as btBoxShape takes them: a box with a half height of 0.0125 rests on
// the floor when its centre is at y = 0.0125.
struct BoxDef {
    btVector3 half;      ///< metres
    btVector3 position;  ///< metres
    float yawDegrees = 0.0f;
    btVector3 velocity{0, 0, 0};  ///< m/s
    float mass = 0.1f;            ///< kg (0: static)
};

// A world of boxes on a static floor, with either Bullet's parts or the engine's.
class BoxWorld {
public:
    BoxWorld(const std::vector<BoxDef>& boxes, bool engineParts)
        : steady(ContactRedetection{PhysicsTuning::RedetectionMove, PhysicsTuning::RedetectionTurn}),
          dispatcher(&configuration) {
        if (engineParts) {
            solver = std::make_unique<ContactSolver>(ContactSolverOptions{
                PhysicsTuning::SimdContactRows, PhysicsTuning::SpreadPairRows, PhysicsTuning::SimdContactSetup});
            // Replaces the detector for pairs of two boxes only. The dispatcher keeps the pointer,
            // so steady has to outlive it.
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &steady);
        } else {
            solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        }
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &configuration);
        world->setGravity(btVector3(0, -9.81f, 0));
        world->getSolverInfo().m_numIterations = PhysicsTuning::SolverIterations;
        // The floor's top is at y = 0. Its body is not put into bodies, so index i in Pose matches
        // index i of the boxes passed in.
        Add({btVector3(1, 0.05f, 1), btVector3(0, -0.05f, 0), 0.0f, btVector3(0, 0, 0), 0.0f});
        for (const BoxDef& b : boxes) bodies.push_back(Add(b));
    }
    // The bodies are declared after the world and so destroyed before it. They have to leave it
    // first, or it would hold dangling pointers while it is torn down.
    ~BoxWorld() {
        for (auto& b : owned) world->removeRigidBody(b.get());
    }

    // With zero as the most substeps, Bullet advances by exactly the time given, without saving up
    // a remainder. Both worlds thus stay at the same moment.
    void Step() { world->stepSimulation(Substep, 0, Substep); }
    btTransform Pose(size_t i) const { return bodies[i]->getWorldTransform(); }
    size_t Count() const { return bodies.size(); }

private:
    btRigidBody* Add(const BoxDef& d) {
        shapes.push_back(std::make_unique<btBoxShape>(d.half));
        btVector3 inertia(0, 0, 0);
        // A static body keeps zero inertia, which Bullet expects along with zero mass.
        if (d.mass > 0.0f) shapes.back()->calculateLocalInertia(d.mass, inertia);
        owned.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(d.mass, nullptr, shapes.back().get(), inertia)));
        btRigidBody* body = owned.back().get();
        body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), btRadians(d.yawDegrees)), d.position));
        body->setLinearVelocity(d.velocity);
        body->setFriction(PhysicsTuning::SurfaceFriction);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_HAS_FRICTION_ANCHOR);
        // Keeps the boxes awake, so that slow drift at rest still shows and one world cannot fall
        // asleep earlier than the other.
        body->setActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(body);
        return body;
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // world goes before the solver, broadphase, dispatcher and configuration it points to.
    SteadyBoxBoxAlgorithm::CreateFunc steady;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> owned;
    std::vector<btRigidBody*> bodies;  ///< the scene's boxes, without the floor
};

// Runs each scene in two worlds that differ only in solver and box detector, and bounds how far
// apart the same box may get.
TEST(ContactSolver, BoxesMoveAsWithBulletsOwnSolverAndDetector) {
    // Half extents of a block of 75 x 25 x 25 mm. Stacked centres at 0.0125, 0.0375 and 0.0625 are
    // one height apart, so the blocks start out just touching.
    const btVector3 block(0.0375f, 0.0125f, 0.0125f);
    struct Case {
        const char* name;
        std::vector<BoxDef> boxes;
        float seconds;
        // Largest distance between the two worlds' boxes at any step, millimetres: float rounding
        // at rest, and where steady pairs keep their points up to 0.1 mm of slide, about that.
        float mostApartMm;
    };
    const Case cases[] = {
        {"three crossed blocks at rest",
         {{block, {0, 0.0125f, 0}}, {block, {0, 0.0375f, 0}, 90}, {block, {0, 0.0625f, 0}}},
         1.0f,
         0.01f},
        {"a block sliding to a stop", {{block, {0, 0.0125f, 0}, 0, {0.5f, 0, 0}}}, 0.5f, 0.25f},
        {"a block thrown onto a resting one",
         {{block, {0, 0.0125f, 0}}, {block, {-0.3f, 0.04f, 0}, 30, {1.5f, 0, 0}}},
         0.4f,
         0.3f},
        {"a block dropped across two",
         {{block, {-0.025f, 0.0125f, 0}, 90}, {block, {0.025f, 0.0125f, 0}, 90}, {block, {0, 0.06f, 0}}},
         0.6f,
         0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxWorld bullet(c.boxes, false);
        BoxWorld engine(c.boxes, true);
        float mostApart = 0.0f;
        float moved = 0.0f;
        for (int step = 0; step < static_cast<int>(c.seconds / Substep); ++step) {
            bullet.Step();
            engine.Step();
            for (size_t i = 0; i < bullet.Count(); ++i) {
                // Compared after each step and not only at the end, so worlds that part and meet
                // again still fail.
                mostApart = std::max(mostApart, bullet.Pose(i).getOrigin().distance(engine.Pose(i).getOrigin()));
                // Distance from the starting place, used only in the message below, where it shows
                // how large the deviation is against the motion.
                moved = std::max(moved, bullet.Pose(i).getOrigin().distance(c.boxes[i].position));
            }
        }
        // Distances are in metres and the limit in millimetres, hence the factor of 1000.
        EXPECT_LT(mostApart * 1000.0f, c.mostApartMm) << "the boxes moved up to " << moved * 1000.0f << " mm";
    }
}

}  // namespace
}  // namespace engine
