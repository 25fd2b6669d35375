#pragma once
// The same tower straight on Bullet, with the settings PhysicsWorld uses: the baseline that
// measures what the engine layer adds.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace tower {
class GameTower;
}

class BareTower {
public:
    /// Copies the floor, desk and pieces of a tower built in an engine World.
    explicit BareTower(const tower::GameTower& tower);
    ~BareTower();

    /// One fixed step of 0.02 s in the same substeps.
    void Step();
    int AwakeCount() const;

private:
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};
