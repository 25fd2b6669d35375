/*
 * Builds a test scene of a floor, a desk, a tower of crossed block layers and a target on top, all
 * placed from one definition. Everything is made by the same box helper, and heights are stacked
 * upwards from the top of the desk. Blocks are stored layer by layer, which is the order Block()
 * relies on to find one.
 */
#include "StandardTower.h"

#include <string>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "BoxCollider.h"
#include "Rigidbody.h"

namespace engine {

namespace {

// A mass of 0 adds no Rigidbody, which is how the floor and desk stay fixed.
GameObject* MakeBox(World& world, std::string name, std::string tag, const char* layer, Vector3 position,
                    const Quaternion& rotation, Vector3 size, float mass) {
    GameObject* o = world.CreateGameObject(std::move(name));
    o->SetTag(std::move(tag));
    o->SetLayer(NameToLayer(layer));
    o->GetTransform()->SetPositionAndRotation(position, rotation);
    o->AddComponent<BoxCollider>()->SetSize(size);
    if (mass > 0.0f) o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
}

}  // namespace

StandardTower StandardTower::Build(World& world, const StandardTowerDef& def) {
    StandardTower tower;
    tower.def = def;
    // The desk position is the centre of its underside, so its top lies one full height above.
    tower.deskTop = def.deskPosition.y + def.deskSize.y;

    const Vector3 floorSize{10.0f, 0.1f, 10.0f};
    tower.floor = MakeBox(world, "Floor", "Untagged", "Ground", {def.deskPosition.x, -floorSize.y * 0.5f, def.deskPosition.z},
                          Quaternion::identity(), floorSize, 0.0f);
    tower.desk = MakeBox(world, "Desk", "Untagged", "Desk", def.deskPosition + Vector3{0, def.deskSize.y * 0.5f, 0},
                         Quaternion::identity(), def.deskSize, 0.0f);

    const float h = def.blockSize.y;
    const float pitch = def.blockSize.z + def.blockGap;
    // Centres the row on the desk: three blocks give middle = 1 and offsets of -pitch, 0 and
    // +pitch.
    const float middle = (static_cast<float>(def.blocksPerLayer) - 1.0f) * 0.5f;
    const Quaternion crossed = Quaternion::Euler(0, 90, 0);
    for (int layer = 0; layer < def.layers; ++layer) {
        // Even layers keep their rotation and spread along z; odd ones are turned 90 degrees about
        // y and spread along x.
        const bool alongX = layer % 2 == 0;
        // Block centres sit half a block above their layer's base, so layer 2 is at deskTop + 2.5
        // h.
        const float y = tower.deskTop + h * 0.5f + h * static_cast<float>(layer);
        for (int i = 0; i < def.blocksPerLayer; ++i) {
            const float offset = (static_cast<float>(i) - middle) * pitch;
            const Vector3 position = def.deskPosition + Vector3{alongX ? 0.0f : offset, 0.0f, alongX ? offset : 0.0f};
            tower.blocks.emplace_back(MakeBox(world, "Block " + std::to_string(layer) + "-" + std::to_string(i),
                                              "BlockItem", "Distructable", {position.x, y, position.z},
                                              alongX ? Quaternion::identity() : crossed, def.blockSize, def.blockMass));
        }
    }
    const float targetY = tower.deskTop + h * static_cast<float>(def.layers) + def.targetSize.y * 0.5f;
    tower.target = MakeBox(world, "Target", "Target", "Target", {def.deskPosition.x, targetY, def.deskPosition.z},
                           Quaternion::identity(), def.targetSize, def.targetMass);
    return tower;
}

GameObject* StandardTower::Block(int layer, int index) const {
    // Checking index on its own matters, as one too large would otherwise land in the next layer.
    // With three blocks per layer, layer 2, index 1 is element 7.
    if (layer < 0 || layer >= def.layers || index < 0 || index >= def.blocksPerLayer) return nullptr;
    return blocks[static_cast<size_t>(layer * def.blocksPerLayer + index)].Get();
}

}  // namespace engine
