#pragma once
// The game's tower, built straight from the piece table in a World for tests and benches: layers
// of standard blocks, each crossed with the one below, the bear's cube on top, on the game's desk
// over its floor. No network or looks: only what the physics sees.

#include <vector>

#include "Pieces.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tower {

struct GameTowerDef {
    int layers = 18;
    int blocksPerLayer = 3;
    const PieceType* block = &pieces::Block;
    const PieceType* target = &pieces::BearToy;
    /// Metres each layer sits in the one below. The game's layouts are recorded from a settled
    /// tower, whose layers rest about this deep; exactly touching float positions leave some
    /// interfaces a hair apart, and a box pair that does not overlap has no contact at all.
    float layerOverlap = 1e-5f;
    /// Centre of the tower's foot on the desk top, metres: where the game's table stands.
    engine::Vector3 base{0.0f, 0.8f, 0.5f};
    /// Builds the desk (centred under base) and the floor; off for a second tower on the same desk.
    bool withRoom = true;
};

class GameTower {
public:
    static GameTower Build(engine::World& world, const GameTowerDef& def = {});

    /// Block at a layer (0 = bottom) and place in it (0..blocksPerLayer-1, 1 is the middle of 3).
    engine::GameObject* Block(int layer, int index) const;
    /// Every piece: the blocks bottom first, then the target.
    std::vector<engine::GameObject*> Pieces() const;
    /// Height of the tower's top face above the desk as built, metres.
    float Height() const;
    const GameTowerDef& Def() const { return def; }

    std::vector<engine::Ref<engine::GameObject>> blocks;  ///< layer by layer, bottom first
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> desk;   ///< empty without the room
    engine::Ref<engine::GameObject> floor;  ///< empty without the room

private:
    GameTowerDef def;
};

}  // namespace tower
