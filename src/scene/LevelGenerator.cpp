/*
 * Turns lists of layers into towers of pieces in a world, lets the physics settle them, and saves
 * the ones that stand as a picture and a layout. WriteAll hands each plan to Write, which calls
 * Build first and then photographs and records whatever Build left standing. The world is the
 * shared state: the pieces of one tower stay in it until the next Build clears them, so both files
 * must be made before another plan is built. The first failure ends the run and is passed up to
 * the caller.
 */
#include "LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "MainScene.h"
#include "layout/LevelRecorder.h"
#include "pieces/Pieces.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/picture/PictureCodec.h"
#include "services/LevelCamera.h"

namespace tower {

namespace {

// The same pitch serves every block type and slot count, and is also the unit of the sideways
// target offsets.
constexpr float SlotWidth = pieces::SlotPitch;
constexpr float TargetRadius = pieces::BearToy.size.y * 0.5f;  // metres
// Keeps a new piece from starting in contact with the one below; the drift limit has to allow for
// these gaps closing.
constexpr float DropClearance = 0.0005f;  // metres above the piece below
constexpr float Frame = 1.0f / 60.0f;
constexpr float AllowedDrift = 0.003f;    // metres a settled piece may move

struct Placed {
    engine::GameObject* object;
    engine::Vector3 position;
    float allowed;  ///< metres: the drift limit plus the clearances below that close
};

std::vector<TowerLayer> Uniform(int count, const std::string& type = "Block", int slots = 3) {
    return std::vector<TowerLayer>(static_cast<size_t>(count), TowerLayer{type, slots, {}});
}

TowerPlan Plan(std::string name, std::vector<TowerLayer> layers, engine::Vector3 offset = {}) {
    return TowerPlan{std::move(name), std::move(layers), offset};
}

// Removal is immediate because Build puts new pieces into the same space right afterwards.
void ClearPieces(engine::World& world) {
    for (const char* tag : {"BlockItem", "Target"}) {
        for (engine::GameObject* piece : world.FindGameObjectsWithTag(tag)) world.DestroyImmediate(piece);
    }
}

}  // namespace

// An unknown type gets the plain block's height instead of an error; Build reports a missing
// template when it instantiates the piece.
float LevelGenerator::LayerHeight(const std::string& type) {
    const PieceType* block = pieces::FindBlockType(type);
    return (block ? *block : pieces::Block).size.y;
}

std::vector<TowerPlan> LevelGenerator::ShippedPlans() {
    std::vector<TowerPlan> plans;
    // One slot across x. A seven-layer tower ends on index 6, an unturned layer spread across x,
    // so this puts the target over slot 2 and its negative over slot 0. With an even number of
    // layers the top is turned, and the target shifts along the middle block instead.
    const engine::Vector3 side{SlotWidth, 0.0f, 0.0f};
    plans.push_back(Plan("level01", Uniform(4)));
    plans.push_back(Plan("level02", Uniform(6)));
    plans.push_back(Plan("level03", {{"Block", 3, {}}, {"Block", 3, {0}}, {"Block", 3, {1}}, {"Block", 3, {2}}, {"Block", 3, {}}}));
    plans.push_back(Plan("level04", Uniform(8)));
    plans.push_back(Plan("level05", Uniform(10)));
    plans.push_back(Plan("level06", Uniform(12)));
    plans.push_back(Plan("level07", Uniform(5, "Block", 2)));
    plans.push_back(Plan("level08", Uniform(6, "LongBlock", 4)));
    plans.push_back(Plan("level09", Uniform(8, "LongBlock", 3)));
    plans.push_back(Plan("level10", Uniform(8, "FlatBlock")));
    plans.push_back(Plan("level11", Uniform(7), side));
    plans.push_back(Plan("level12", Uniform(7), side * -1.0f));
    {
        auto layers = Uniform(6);
        // Odd indices are the turned layers, so all blocks of one direction become flat, the top
        // layer included.
        for (size_t i = 1; i < layers.size(); i += 2) layers[i].type = "FlatBlock";
        plans.push_back(Plan("level13", layers));
    }
    {
        auto layers = Uniform(4, "LongBlock", 4);
        auto top = Uniform(4);
        // Turning follows the index in the joined list: the first appended layer gets index 4,
        // unturned, and still crosses the turned layer 3.
        layers.insert(layers.end(), top.begin(), top.end());
        plans.push_back(Plan("level14", layers));
    }
    plans.push_back(Plan("level15", {{"Block", 3, {}}, {"Block", 3, {1}}, {"Block", 3, {}}, {"Block", 3, {1}},
                                     {"Block", 3, {}}, {"Block", 3, {1}}, {"Block", 3, {}}}));
    plans.push_back(Plan("level16", {{"Block", 3, {}}, {"Block", 3, {0}}, {"Block", 3, {}}, {"Block", 3, {2}},
                                     {"Block", 3, {}}, {"Block", 3, {0}}, {"Block", 3, {}}, {"Block", 3, {2}}}));
    {
        auto layers = Uniform(5);
        // Only the middle cube remains, so the target stands on a single piece at the tower's
        // centre.
        layers.push_back({"CubeBlock", 3, {0, 2}});
        plans.push_back(Plan("level17", layers));
    }
    {
        auto layers = Uniform(6);
        layers.push_back({"CubeBlock", 3, {}});
        plans.push_back(Plan("level18", layers));
    }
    plans.push_back(Plan("level19", Uniform(9, "Block", 2), {0.0f, 0.0f, 0.0f}));
    {
        std::vector<TowerLayer> layers = {{"LongBlock", 4, {}}, {"LongBlock", 4, {1, 2}}, {"LongBlock", 4, {}}};
        auto top = Uniform(5);
        layers.insert(layers.end(), top.begin(), top.end());
        plans.push_back(Plan("level20", layers, side));
    }
    {
        auto layers = Uniform(10);
        layers[3].type = layers[6].type = "FlatBlock";
        plans.push_back(Plan("level21", layers, side * -1.0f));
    }
    plans.push_back(Plan("level22", Uniform(14)));
    plans.push_back(Plan("level23", {{"LongBlock", 4, {}}, {"Block", 3, {}}, {"LongBlock", 4, {0, 3}}, {"Block", 3, {}},
                                     {"LongBlock", 4, {}}, {"Block", 3, {1}}, {"Block", 3, {}}}));
    plans.push_back(Plan("level24", {{"Block", 3, {}}, {"FlatBlock", 3, {1}}, {"Block", 3, {}}, {"FlatBlock", 3, {0}},
                                     {"Block", 3, {}}, {"FlatBlock", 3, {2}}, {"Block", 3, {}}}, side));
    return plans;
}

// On failure the pieces placed so far stay in the world until the next call. The blocks list is
// appended to, never emptied here, and leaves out the target; its pointers hold only until the
// pieces are cleared.
engine::Status LevelGenerator::Build(engine::World& world, const TowerPlan& plan, float settleSeconds,
                                     std::vector<engine::GameObject*>* blocks) {
    ClearPieces(world);
    const engine::Vector3 base = MainScene::TableTop;
    std::vector<Placed> placed;
    float y = base.y;
    for (size_t index = 0; index < plan.layers.size(); ++index) {
        const TowerLayer& layer = plan.layers[index];
        const float height = LayerHeight(layer.type);
        const bool turned = index % 2 == 1;
        for (int slot = 0; slot < layer.slots; ++slot) {
            if (std::find(layer.skip.begin(), layer.skip.end(), slot) != layer.skip.end()) continue;
            // Centres the row on the table: three slots lie at -1, 0 and 1 pitches, four at -1.5,
            // -0.5, 0.5 and 1.5. A skipped slot leaves a gap, as the others keep their places.
            const float offset = (static_cast<float>(slot) - static_cast<float>(layer.slots - 1) * 0.5f) * SlotWidth;
            // Unturned layers lie along z (offset across x), turned ones along x.
            const engine::Vector3 position{base.x + (turned ? 0.0f : offset), y + height * 0.5f + DropClearance,
                                           base.z + (turned ? offset : 0.0f)};
            const engine::Quaternion rotation = engine::Quaternion::Euler(0.0f, turned ? 0.0f : 90.0f, 0.0f);
            engine::GameObject* block = world.Instantiate(layer.type, position, rotation);
            if (!block) return engine::Status::Failure("LevelGenerator::Build(): no template " + layer.type);
            // A piece may sink by every gap beneath it: the bottom layer gets 0.003 + 0.0005 =
            // 0.0035 m, the fourth 0.003 + 4 * 0.0005 = 0.005 m.
            placed.push_back({block, position, AllowedDrift + DropClearance * static_cast<float>(index + 1)});
            if (blocks) blocks->push_back(block);
        }
        // The clearance is added so that y is again the top of the layer just placed, which the
        // next layer and the target build on.
        y += height + DropClearance;
    }
    const engine::Vector3 targetAt{base.x + plan.targetOffset.x, y + TargetRadius + DropClearance,
                                   base.z + plan.targetOffset.z};
    engine::GameObject* target = world.Instantiate(LevelRecorder::TargetTemplateName, targetAt, engine::Quaternion::identity());
    if (!target) return engine::Status::Failure("LevelGenerator::Build(): no target template");
    placed.push_back({target, targetAt, AllowedDrift + DropClearance * static_cast<float>(plan.layers.size() + 1)});

    // Fixed steps of simulated time, not a real wait. With zero seconds nothing moves and the
    // drift check has nothing to catch.
    for (float t = 0.0f; t < settleSeconds; t += Frame) world.Step(Frame);
    for (const Placed& piece : placed) {
        engine::Vector3 moved = piece.object->GetTransform()->Position() - piece.position;
        // The round target may roll a little on the top; it must not drop.
        if (piece.object == target) moved = {0.0f, moved.y, 0.0f};
        // For blocks this counts sideways shift as well as sinking, so a leaning tower is refused
        // even if nothing falls.
        const float drift = moved.magnitude();
        if (drift > piece.allowed) {
            return engine::Status::Failure("LevelGenerator::Build(): " + plan.name + ": a " + piece.object->Name() +
                                           " moved " + std::to_string(drift) + " m while settling");
        }
    }
    return {};
}

// The camera check and the photo come before any file is touched, so a tower that fails there
// writes nothing.
engine::Status LevelGenerator::Write(engine::World& world, const TowerPlan& plan, const std::filesystem::path& folder) {
    if (auto built = Build(world, plan); !built) return built;
    engine::GameObject* cameraObject = world.Find("LevelCamera");
    LevelCamera* camera = cameraObject ? cameraObject->GetComponent<LevelCamera>() : nullptr;
    if (!camera) return engine::Status::Failure("LevelGenerator::Write(): the scene has no level camera");
    auto photo = camera->TakeAPhoto();
    if (!photo) return engine::Status::Failure("LevelGenerator::Write(): no photo of " + plan.name);
    // Recorded from the settled pieces in the world, not from the plan, so it matches the photo.
    const std::string layout = LevelRecorder::RecordText(world);
    if (auto made = engine::EnsureDirectory(folder); !made) return made;
    if (auto saved = engine::SavePng(photo->picture, folder / (plan.name + ".png")); !saved) return saved;
    return engine::WriteFileAtomic(folder / (plan.name + ".json"), layout + "\n");
}

// Levels written before a failure stay on disk, but the count is returned only when every plan
// succeeded.
engine::Result<int> LevelGenerator::WriteAll(engine::World& world, const std::filesystem::path& folder) {
    int written = 0;
    for (const TowerPlan& plan : ShippedPlans()) {
        if (auto done = Write(world, plan, folder); !done) return engine::Result<int>::Failure(done.error());
        engine::Log("LevelGenerator: wrote {0}", plan.name);
        ++written;
    }
    return written;
}

}  // namespace tower
