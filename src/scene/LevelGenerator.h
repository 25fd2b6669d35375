#pragma once
// Makes the shipped levels: builds each planned tower in the scene from the piece templates, lets
// it settle, refuses one whose target does not stay up, then writes its layout with the game's
// layout recorder and its picture with the level camera (<folder>/levelNN.json and .png).

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/io/Result.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
}

namespace tower {

struct TowerLayer {
    std::string type = "Block";  ///< block template
    int slots = 3;               ///< blocks side by side
    std::vector<int> skip;       ///< slots left empty
};

struct TowerPlan {
    std::string name;
    std::vector<TowerLayer> layers;  ///< bottom first; each crosses the one below
    engine::Vector3 targetOffset;    ///< metres from the top's centre, across the table
};

class LevelGenerator {
public:
    /// The shipped towers: heights, widths, block types and target places of every kind.
    static std::vector<TowerPlan> ShippedPlans();
    /// Height of a block template, metres.
    static float LayerHeight(const std::string& type);

    /// Clears the pieces, builds the tower, steps `settleSeconds` and checks that every piece
    /// stayed within a few millimetres of where it was placed. `blocks`, if given, receives the
    /// blocks bottom first, layer by layer, slot by slot.
    static engine::Status Build(engine::World& world, const TowerPlan& plan, float settleSeconds = 1.0f,
                                std::vector<engine::GameObject*>* blocks = nullptr);
    /// Builds and writes one level into folder.
    static engine::Status Write(engine::World& world, const TowerPlan& plan, const std::filesystem::path& folder);
    /// Writes every shipped level; returns how many were written.
    static engine::Result<int> WriteAll(engine::World& world, const std::filesystem::path& folder);
};

}  // namespace tower
