/*
 * Builds a block tower as game objects stacked up from def.base, with an optional floor and desk
 * under it and a target piece on top. Build works out each piece's centre from the piece sizes and
 * the layer overlap, and Place creates it there. Blocks are stored layer by layer, the order Block
 * relies on to find one.
 */
#include "GameTower.h"

#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace tower {

namespace {

engine::GameObject* Place(engine::World& world, const PieceType& type, std::string name, engine::Vector3 position,
                          const engine::Quaternion& rotation) {
    engine::GameObject* o = world.CreateGameObject(std::move(name));
    o->GetTransform()->SetPositionAndRotation(position, rotation);
    ShapePiece(*o, type);
    return o;
}

}  // namespace

GameTower GameTower::Build(engine::World& world, const GameTowerDef& def) {
    GameTower tower;
    tower.def = def;
    const engine::Vector3 base = def.base;
    if (def.withRoom) {
        const engine::Vector3 floorSize = pieces::Floor.size;
        // The floor's top lies at height 0 whatever base.y is, while the desk's top lies at
        // base.y, where the first layer stands.
        tower.floor = Place(world, pieces::Floor, pieces::Floor.name, {base.x, -floorSize.y * 0.5f, base.z},
                            engine::Quaternion::identity());
        tower.desk = Place(world, pieces::Desk, pieces::Desk.name, {base.x, base.y - pieces::Desk.size.y * 0.5f, base.z},
                           engine::Quaternion::identity());
    }
    const PieceType& block = *def.block;
    // Each layer sinks into the one below by the overlap: with height 1.5 and overlap 0.1 the
    // layers are 1.4 apart.
    const float pitch = block.size.y - def.layerOverlap;
    // Centres the row on the base: three blocks give a middle of 1 and offsets of -1, 0 and 1
    // slots; two give -0.5 and 0.5.
    const float middle = (static_cast<float>(def.blocksPerLayer) - 1.0f) * 0.5f;
    // As the level generator lays them: even layers along z, odd ones along x.
    const engine::Quaternion alongZ = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    for (int layer = 0; layer < def.layers; ++layer) {
        const bool turned = layer % 2 == 1;
        const float y = base.y + block.size.y * 0.5f + pitch * static_cast<float>(layer);
        for (int i = 0; i < def.blocksPerLayer; ++i) {
            const float offset = (static_cast<float>(i) - middle) * pieces::SlotPitch;
            const engine::Vector3 at{base.x + (turned ? 0.0f : offset), y, base.z + (turned ? offset : 0.0f)};
            tower.blocks.emplace_back(Place(world, block, std::string(block.name) + " " + std::to_string(layer) + "-" +
                                                              std::to_string(i),
                                            at, turned ? engine::Quaternion::identity() : alongZ));
        }
    }
    // Height reads tower.def, so def must be copied into the tower before this. The target sinks
    // into the top layer by one overlap.
    const float targetY = base.y + tower.Height() + def.target->size.y * 0.5f - def.layerOverlap;
    tower.target = Place(world, *def.target, def.target->name, {base.x, targetY, base.z}, engine::Quaternion::identity());
    return tower;
}

float GameTower::Height() const {
    // Without this check zero layers would come out as one overlap high, since the formula counts
    // one overlap fewer than layers.
    if (def.layers <= 0) return 0.0f;
    return def.block->size.y * static_cast<float>(def.layers) - def.layerOverlap * static_cast<float>(def.layers - 1);
}

engine::GameObject* GameTower::Block(int layer, int index) const {
    if (layer < 0 || layer >= def.layers || index < 0 || index >= def.blocksPerLayer) return nullptr;
    // With three blocks per layer, layer 2 and index 1 give entry 7.
    return blocks[static_cast<size_t>(layer * def.blocksPerLayer + index)].Get();
}

// Empty references are skipped, so positions here need not match those in blocks. The target comes
// last; floor and desk are left out.
std::vector<engine::GameObject*> GameTower::Pieces() const {
    std::vector<engine::GameObject*> out;
    for (const auto& b : blocks) {
        if (b) out.push_back(b.Get());
    }
    if (target) out.push_back(target.Get());
    return out;
}

}  // namespace tower
