#pragma once
// The game's tower in an engine World, stepped by PhysicsWorld with the engine's settings.

#include <memory>
#include <vector>

#include "TowerSim.h"
#include "platform/engine/core/World.h"

class EngineTower final : public TowerSim {
public:
    explicit EngineTower(const TowerBuild& build);

    void Step() override;
    void WakeAll() override;
    void Remove(int piece) override;
    int PieceCount() const override { return static_cast<int>(pieces.size()); }
    engine::Vector3 Position(int piece) const override;
    engine::Quaternion Rotation(int piece) const override;
    bool Present(int piece) const override { return static_cast<bool>(pieces[static_cast<size_t>(piece)]); }
    int AwakeCount() const override;

private:
    engine::World world;
    std::vector<engine::Ref<engine::GameObject>> pieces;  ///< the blocks bottom first, then the targets
};
