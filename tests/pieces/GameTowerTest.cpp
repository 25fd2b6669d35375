/*
 * Builds the block tower in a physics world and checks its shape, its rest and how it reacts to
 * lost blocks. Movement is measured by taking a Snapshot of the positions, stepping the world and
 * comparing with LargestMove. Both helpers rely on the tower's block order, layer by layer with
 * the target added last, so a change to that order changes what the limits measure.
 */
#include "pieces/GameTower.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {
namespace {

using engine::Rigidbody;
using engine::Vector3;
using engine::World;

constexpr float Frame = 0.02f;

struct Snapshot {
    std::vector<Vector3> positions;
};

Snapshot Take(const GameTower& tower) {
    Snapshot s;
    // A missing block still takes a slot, filled with a zero vector, so an index means the same
    // block in every snapshot of a tower.
    for (const auto& b : tower.blocks) s.positions.push_back(b ? b->GetTransform()->Position() : Vector3{});
    s.positions.push_back(tower.target->GetTransform()->Position());
    return s;
}

float LargestMove(const GameTower& tower, const Snapshot& before, int fromLayer) {
    float largest = 0.0f;
    const Snapshot now = Take(tower);
    // With three blocks per layer, layer 4 starts at index 12. The target sits behind the last
    // block and is therefore included whatever the layer.
    const size_t first = static_cast<size_t>(fromLayer * tower.Def().blocksPerLayer);
    for (size_t i = first; i < now.positions.size(); ++i) {
        // The size check comes first because the target's index lies one past the blocks. Removed
        // blocks are skipped, or their zero vector would look like a huge move.
        if (i < tower.blocks.size() && !tower.blocks[i]) continue;
        largest = std::max(largest, Vector3::Distance(now.positions[i], before.positions[i]));
    }
    return largest;
}

TEST(GameTower, BuildsEighteenCrossedLayersWithTheTargetOnTop) {
    World world;
    const GameTower tower = GameTower::Build(world);
    ASSERT_EQ(tower.blocks.size(), 54u);
    EXPECT_EQ(world.FindGameObjectsWithTag("BlockItem").size(), 54u);
    ASSERT_TRUE(tower.target);
    EXPECT_EQ(tower.target->Tag(), "Target");
    EXPECT_EQ(tower.target->Layer(), engine::NameToLayer("Target"));
    EXPECT_EQ(tower.Block(0, 0)->Layer(), engine::NameToLayer("Distructable"));
    // Neighbouring layers cross at right angles; the target rests on the top layer.
    const Vector3 bottom = tower.Block(0, 0)->GetTransform()->Right();
    const Vector3 next = tower.Block(1, 0)->GetTransform()->Right();
    EXPECT_NEAR(Vector3::Dot(bottom, next), 0.0f, 1e-5f);
    // The game's tower: its blocks and target are the piece table's, 18 layers stand 45 cm tall.
    EXPECT_EQ(tower.Block(5, 2)->GetComponent<engine::BoxCollider>()->Size(), pieces::Block.size);
    EXPECT_FLOAT_EQ(tower.Block(5, 2)->GetComponent<Rigidbody>()->Mass(), pieces::Block.mass);
    EXPECT_EQ(tower.target->GetComponent<engine::BoxCollider>()->Size(), pieces::BearToy.size);
    const float deskTop = tower.Def().base.y;
    EXPECT_NEAR(tower.desk->GetTransform()->Position().y + pieces::Desk.size.y * 0.5f, deskTop, 1e-6f);
    // 18 layers of 2.5 cm each make 0.45 m.
    EXPECT_NEAR(tower.Height(), 0.45f, 0.001f);
    EXPECT_NEAR(tower.target->GetTransform()->Position().y - pieces::BearToy.size.y * 0.5f, deskTop + tower.Height(),
                2e-5f);
}

TEST(GameTower, LeftAloneStaysPutAndFallsAsleep) {
    World world;
    const GameTower tower = GameTower::Build(world);
    const Snapshot start = Take(tower);
    // 1000 steps of 0.02 s, long enough for slow creep to add up and show.
    world.StepFor(20.0f, Frame);
    EXPECT_LT(LargestMove(tower, start, 0), 0.003f);
    int awake = 0;
    for (const auto& b : tower.blocks) awake += b->GetComponent<Rigidbody>()->IsSleeping() ? 0 : 1;
    EXPECT_EQ(awake, 0);
}

TEST(GameTower, MiddleBlockOutStandsButMiddleAndSideOutTopples) {
    struct Case {
        const char* name;
        int layer;
        // Positions within the layer; 1 is the middle block, 0 and 2 are the sides.
        std::vector<int> removed;
        bool topples;
    };
    const Case cases[] = {
        {"bottom middle", 0, {1}, false},
        {"low middle", 3, {1}, false},
        {"high middle", 12, {1}, false},
        {"below top middle", 16, {1}, false},
        {"low middle and side", 3, {1, 0}, true},
        {"high middle and side", 12, {1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        const GameTower tower = GameTower::Build(world);
        // The tower settles before the reference is taken, so that first sinking is not counted as
        // an effect of the removal.
        world.StepFor(3.0f, Frame);
        const Snapshot settled = Take(tower);
        for (int index : c.removed) world.DestroyImmediate(tower.Block(c.layer, index));
        world.StepFor(4.0f, Frame);
        // The target is the last position in the snapshot, and a positive drop means it has come
        // down.
        const float drop = settled.positions.back().y - tower.target->GetTransform()->Position().y;
        if (c.topples) {
            // 3 cm is more than one layer's height, while a standing tower may lose less than 5
            // mm; results in between fail either way.
            EXPECT_GT(drop, 0.03f);
        } else {
            // Only what rests above the gap is measured: for layer 16 that is the top layer and
            // the target.
            EXPECT_LT(LargestMove(tower, settled, c.layer + 1), 0.005f);
            EXPECT_LT(drop, 0.005f);
        }
    }
}

}  // namespace
}  // namespace tower
