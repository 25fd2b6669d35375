#pragma once
// The standard tower, built in a World for tests, benches and the game: 18 layers of 3 blocks,
// each layer crossed with the one below, a target piece on top, standing on a desk over a floor.

#include <vector>

#include "../core/Ref.h"
#include "../math/Vector3.h"

namespace engine {

class GameObject;
class World;

struct StandardTowerDef {
    int layers = 18;
    int blocksPerLayer = 3;
    Vector3 blockSize{0.075f, 0.015f, 0.025f};  ///< metres: length along x, height, width
    float blockMass = 0.017f;                   ///< kg (hard wood)
    float blockGap = 0.0005f;                   ///< metres between neighbours in a layer
    Vector3 targetSize{0.025f, 0.015f, 0.025f}; ///< metres
    float targetMass = 0.005f;                  ///< kg
    Vector3 deskSize{1.0f, 0.75f, 0.6f};        ///< metres; the desk stands on the floor at y = 0
    Vector3 deskPosition{0.0f, 0.0f, 0.0f};     ///< metres, centre of the desk's foot print on the floor
};

class StandardTower {
public:
    /// Builds the floor, the desk and the tower (centred on the desk top) in world.
    static StandardTower Build(World& world, const StandardTowerDef& def = {});

    /// Block at a layer (0 = bottom) and place in it (0..blocksPerLayer-1, 1 is the middle of 3).
    GameObject* Block(int layer, int index) const;
    /// Top face height of the desk, metres.
    float DeskTop() const { return deskTop; }
    const StandardTowerDef& Def() const { return def; }

    std::vector<Ref<GameObject>> blocks;  ///< layer by layer, bottom first
    Ref<GameObject> target;
    Ref<GameObject> desk;
    Ref<GameObject> floor;

private:
    StandardTowerDef def;
    float deskTop = 0.0f;
};

}  // namespace engine
