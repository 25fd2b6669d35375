/*
 * Places the towers of a build in a row, then, for a nonzero seed, nudges and turns each piece
 * slightly. One generator serves all the towers in order, so the same build and seed repeat the
 * same errors.
 */
#include "TowerSim.h"

#include <random>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace {

constexpr float PlacementError = 1e-4f;  // metres
constexpr float TurnError = 2.7e-3f;     // radians
constexpr float TowerSpacing = 0.2f;     // metres

}  // namespace

std::vector<tower::GameTower> BuildTowers(engine::World& world, const TowerBuild& build) {
    std::vector<tower::GameTower> towers;
    for (int i = 0; i < build.towers; ++i) {
        tower::GameTowerDef def = build.def;
        // Centres the row on the def's base: two towers sit at -0.1 and +0.1 m, three at -0.2, 0
        // and +0.2 m.
        def.base.x += TowerSpacing * (static_cast<float>(i) - static_cast<float>(build.towers - 1) * 0.5f);
        def.withRoom = i == 0;
        towers.push_back(tower::GameTower::Build(world, def));
    }
    if (build.jitterSeed == 0) return towers;
    std::mt19937 random(build.jitterSeed);
    std::uniform_real_distribution<float> along(-PlacementError, PlacementError);
    std::uniform_real_distribution<float> turn(-TurnError, TurnError);
    for (const tower::GameTower& t : towers) {
        for (engine::GameObject* piece : t.Pieces()) {
            engine::Transform* transform = piece->GetTransform();
            const engine::Quaternion yaw = engine::Quaternion::AngleAxis(turn(random) * 57.2957795f, engine::Vector3::up());
            // Height is left alone so that layers neither overlap nor part. Braces evaluate left
            // to right, which fixes the order of the x and z draws.
            transform->SetPositionAndRotation(transform->Position() + engine::Vector3{along(random), 0.0f, along(random)},
                                              yaw * transform->Rotation());
        }
    }
    return towers;
}
