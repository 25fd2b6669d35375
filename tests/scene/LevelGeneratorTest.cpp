// The level generator: every shipped tower stands in the scene, a tower that cannot stand is
// refused, a written level is a layout of the built tower with its photograph, and a collapse
// gallery pictures the tower falling.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include "layout/LevelInfo.h"
#include "platform/engine/core/World.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/picture/PictureCodec.h"
#include "platform/engine/render/Renderer.h"
#include "scene/CollapseGallery.h"
#include "scene/LevelGenerator.h"
#include "scene/MainScene.h"

namespace tower {
namespace {

// Each test gets its own fixture object, so every case starts from a freshly built scene with no
// backend, and towers built by one test never reach another.
class LevelGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainSceneDef def;
        def.withBackend = false;
        MainScene::Build(world, def);
    }
    engine::World world;
};

// Expected piece count per type: a layer of 3 slots with skip {0, 1} adds 1. Layers of the same
// type add up, and the target is counted once. A type whose slots were all skipped would still
// leave a zero entry here, which a tally of real items would lack.
std::map<std::string, int> PlannedPieces(const TowerPlan& plan) {
    std::map<std::string, int> count;
    for (const TowerLayer& layer : plan.layers) count[layer.type] += layer.slots - static_cast<int>(layer.skip.size());
    count["BearToy"] = 1;
    return count;
}

// All plans go through the same world in turn, so each Build also has to cope with what the
// previous one left. EXPECT rather than ASSERT keeps one failing tower from hiding the others.
TEST_F(LevelGeneratorTest, EveryShippedTowerStandsAndTheyDiffer) {
    const auto plans = LevelGenerator::ShippedPlans();
    ASSERT_GE(plans.size(), 20u);
    std::set<size_t> heights;
    std::set<std::string> types;
    for (const TowerPlan& plan : plans) {
        SCOPED_TRACE(plan.name);
        heights.insert(plan.layers.size());
        for (const TowerLayer& layer : plan.layers) types.insert(layer.type);
        const auto built = LevelGenerator::Build(world, plan);
        EXPECT_TRUE(built) << built.error();
    }
    // Heights are layer counts, so two towers with equally many layers count once even if their
    // pieces differ.
    EXPECT_GE(heights.size(), 6u);
    EXPECT_GE(types.size(), 4u);
}

TEST_F(LevelGeneratorTest, TowersThatCannotStandAreRefused) {
    struct Case {
        const char* name;
        TowerPlan plan;
    };
    // The first plan stands on full layers and fails only by its 0.06 target offset in x; the
    // second leaves a single Block under a layer of LongBlock pieces.
    const Case cases[] = {
        {"target past the edge", {"edge", {{"Block", 3, {}}, {"Block", 3, {}}}, {0.06f, 0.0f, 0.0f}}},
        {"nothing under one end", {"overhang", {{"Block", 3, {0, 1}}, {"LongBlock", 4, {}}}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LevelGenerator::Build(world, c.plan));
    }
}

TEST_F(LevelGeneratorTest, AWrittenLevelIsTheRecordedTowerAndItsPhotograph) {
    world.AddSystem<engine::Renderer>();
    // The process id keeps parallel runs out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("blocktower-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Index 19 needs at least twenty shipped plans; at() throws if the list gets shorter.
    const TowerPlan plan = LevelGenerator::ShippedPlans().at(19);
    const auto written = LevelGenerator::Write(world, plan, folder);
    ASSERT_TRUE(written) << written.error();

    const auto text = engine::ReadFileText(folder / (plan.name + ".json"));
    ASSERT_TRUE(text);
    const auto layout = LevelInfo::Parse(*text);
    ASSERT_TRUE(layout) << layout.error();
    std::map<std::string, int> recorded;
    for (const Item& item : layout->items) {
        ++recorded[item.type];
        EXPECT_GT(item.pos.y, MainScene::TableTop.y) << item.type << " stands on the table";
    }
    // Map equality catches missing, surplus and mistyped pieces alike.
    EXPECT_EQ(recorded, PlannedPieces(plan));
    EXPECT_EQ(layout->items.back().type, "BearToy") << "the target comes last";

    const auto picture = engine::LoadPicture(folder / (plan.name + ".png"));
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width, MainScene::PhotoSize);
    std::filesystem::remove_all(folder);
}

TEST_F(LevelGeneratorTest, ACollapseGalleryPicturesTheTowerFalling) {
    world.AddSystem<engine::Renderer>();
    const auto folder = std::filesystem::temp_directory_path() / ("blocktower-collapse-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    CollapseShot shot;
    shot.layers = 8;
    shot.openLayer = 2;
    shot.frames = 60;
    shot.everyFrames = 30;
    const auto written = WriteCollapseGallery(world, folder, shot);
    ASSERT_TRUE(written) << written.error();
    // Frames 0, 30 and 60 are pictured: both ends count, hence 3 and not 2.
    EXPECT_EQ(*written, 3);
    const auto first = engine::LoadPicture(folder / "collapse-000.png");
    const auto last = engine::LoadPicture(folder / "collapse-060.png");
    ASSERT_TRUE(first && last);
    // The loop below indexes both pictures by the size of the first.
    ASSERT_EQ(first->pixels.size(), last->pixels.size());
    size_t changed = 0;
    // Compares only the first byte of each four-byte pixel. The threshold is a twentieth of the
    // pixels: 40000 bytes are 10000 pixels, so more than 500 must differ.
    for (size_t i = 0; i < first->pixels.size(); i += 4) changed += first->pixels[i] != last->pixels[i] ? 1 : 0;
    EXPECT_GT(changed, first->pixels.size() / 4 / 20) << "a second after the removal the part above has fallen";
    std::filesystem::remove_all(folder);

    // Only openLayer changes from the shot that succeeded. With 8 layers, -1 lies below the range
    // and 7 is the top one, with no layer above it to fall.
    for (const int open : {-1, 7}) {
        shot.openLayer = open;
        EXPECT_FALSE(WriteCollapseGallery(world, folder, shot)) << "open layer " << open;
    }
}

}  // namespace
}  // namespace tower
