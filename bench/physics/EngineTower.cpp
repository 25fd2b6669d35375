/*
 * Runs the tower as game objects in an engine world that has a PhysicsWorld system, and reaches
 * them by piece number through stored references. A reference that tests false marks a removed
 * piece, so no separate flags are kept. Position and Rotation dereference without a test and need
 * a piece that is still present.
 */
#include "EngineTower.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace {

constexpr float FixedStep = 0.02f;

}  // namespace

EngineTower::EngineTower(const TowerBuild& build) {
    // The system is in place before the towers are built into the world.
    world.GetOrAddSystem<engine::PhysicsWorld>();
    const std::vector<tower::GameTower> towers = BuildTowers(world, build);
    for (const tower::GameTower& t : towers) {
        for (const auto& b : t.blocks) pieces.push_back(b);
    }
    for (const tower::GameTower& t : towers) pieces.push_back(t.target);
}

void EngineTower::Step() { world.Step(FixedStep); }

void EngineTower::WakeAll() {
    for (const auto& p : pieces) {
        if (p) p->GetComponent<engine::Rigidbody>()->WakeUp();
    }
}

void EngineTower::Remove(int piece) {
    // Removing a piece twice does nothing the second time.
    if (engine::GameObject* o = pieces[static_cast<size_t>(piece)].Get()) world.DestroyImmediate(o);
}

engine::Vector3 EngineTower::Position(int piece) const { return pieces[static_cast<size_t>(piece)]->GetTransform()->Position(); }

engine::Quaternion EngineTower::Rotation(int piece) const {
    return pieces[static_cast<size_t>(piece)]->GetTransform()->Rotation();
}

int EngineTower::AwakeCount() const {
    int awake = 0;
    for (const auto& p : pieces) awake += p && !p->GetComponent<engine::Rigidbody>()->IsSleeping() ? 1 : 0;
    return awake;
}
