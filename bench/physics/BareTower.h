#pragma once
// The game's tower straight on Bullet, with every setting given: the baseline that measures what
// the engine layer adds (with the engine's settings), and the subject of the sweep.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "SolverSettings.h"
#include "platform/engine/physics/SteadyBoxBoxAlgorithm.h"
#include "TowerSim.h"

/// btDiscreteDynamicsWorld that can run the full collision detection on only every n-th substep
/// of a step, and between only refresh the contact points it has (their depths at the new poses,
/// dropping those that drifted apart): Bullet's persistent manifolds carry them.
class SparseCollisionWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    int collideEvery = 1;
    int substep = 0;  ///< counted by the tower, from 0 at each step
    void performDiscreteCollisionDetection() override;
};

class BareTower final : public TowerSim {
public:
    BareTower(const TowerBuild& build, const SolverSettings& settings);
    ~BareTower() override;

    void Step() override;
    void WakeAll() override;
    void Remove(int piece) override;
    int PieceCount() const override { return static_cast<int>(bodies.size()); }
    engine::Vector3 Position(int piece) const override;
    engine::Quaternion Rotation(int piece) const override;
    bool Present(int piece) const override { return present[static_cast<size_t>(piece)]; }
    int AwakeCount() const override;

private:
    SolverSettings settings;
    engine::SteadyBoxBoxAlgorithm::CreateFunc steadyBoxes;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<SparseCollisionWorld> world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;  ///< the blocks bottom first, then the targets
    std::vector<bool> present;
};
