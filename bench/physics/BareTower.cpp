#include "BareTower.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "pieces/GameTower.h"

namespace {

constexpr int Substeps = 10;
constexpr float FixedStep = 0.02f;

btTransform PoseOf(const engine::GameObject* o) {
    const engine::Vector3 p = o->GetTransform()->Position();
    const engine::Quaternion r = o->GetTransform()->Rotation();
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
}

}  // namespace

BareTower::BareTower(const tower::GameTower& tower) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 10;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.001f;
    auto boxOf = [&](const engine::GameObject* o) {
        const engine::Vector3 half = o->GetComponent<engine::BoxCollider>()->Size() * 0.5f;
        auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        shape->setMargin(std::min(0.001f, 0.25f * std::min({half.x, half.y, half.z})));
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    };
    for (const engine::GameObject* o : {tower.floor.Get(), tower.desk.Get()}) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(boxOf(o));
        object->setWorldTransform(PoseOf(o));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
        object->setFriction(0.7f);
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(object));
    }
    std::vector<const engine::GameObject*> pieces;
    for (const auto& b : tower.blocks) pieces.push_back(b.Get());
    pieces.push_back(tower.target.Get());
    const float h = FixedStep / Substeps;
    const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * h), 1.0f / h);
    for (const engine::GameObject* o : pieces) {
        btBoxShape* shape = boxOf(o);
        const float mass = o->GetComponent<engine::Rigidbody>()->Mass();
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(PoseOf(o));
        body->setFriction(0.7f);
        body->setDamping(0.0f, angularDamping);
        body->setSleepingThresholds(0.01f, 0.1f);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
}

BareTower::~BareTower() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
}

void BareTower::Step() {
    const float h = FixedStep / Substeps;
    for (int k = 0; k < Substeps; ++k) world.stepSimulation(h, 0, h);
    // The same half-second sleep delay as PhysicsWorld, so both towers settle alike.
    const float extraStill = FixedStep * (gDeactivationTime / 0.5f - 1.0f);
    for (auto& b : bodies) {
        if (b->getDeactivationTime() > 0.0f && b->getActivationState() == ACTIVE_TAG) {
            b->setDeactivationTime(b->getDeactivationTime() + extraStill);
        }
    }
}

int BareTower::AwakeCount() const {
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const auto& b) { return b->isActive(); }));
}
