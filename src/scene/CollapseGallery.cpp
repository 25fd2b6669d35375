/*
 * Photographs a tower falling: builds it, removes two blocks of one layer, then steps the world
 * and saves a PNG at regular frames. It needs a scene with a "LevelCamera" object, and the first
 * failure ends the run, leaving the pictures already saved in place.
 */
#include "CollapseGallery.h"

#include <fmt/format.h>

#include <vector>

#include "LevelGenerator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/picture/PictureCodec.h"
#include "services/LevelCamera.h"

namespace tower {

namespace {

// Fixed step in seconds, so 60 frames make one simulated second however long the photos take.
constexpr float Frame = 1.0f / 60.0f;
constexpr int BlocksPerLayer = 3;

}  // namespace

engine::Result<int> WriteCollapseGallery(engine::World& world, const std::filesystem::path& folder, const CollapseShot& shot) {
    using Failure = engine::Result<int>;
    // At least one layer must rest on the opened one: with 2 layers only openLayer 0 passes. An
    // everyFrames below 1 would make the modulo below divide by zero.
    if (shot.layers < 2 || shot.openLayer < 0 || shot.openLayer >= shot.layers - 1 || shot.frames < 0 || shot.everyFrames < 1) {
        return Failure::Failure("WriteCollapseGallery(): the open layer must lie below the top of a tower of two or more layers");
    }
    TowerPlan plan{"collapse", std::vector<TowerLayer>(static_cast<size_t>(shot.layers)), {}};
    std::vector<engine::GameObject*> blocks;
    if (auto built = LevelGenerator::Build(world, plan, 1.0f, &blocks); !built) return Failure::Failure(built.error());
    engine::GameObject* cameraObject = world.Find("LevelCamera");
    LevelCamera* camera = cameraObject ? cameraObject->GetComponent<LevelCamera>() : nullptr;
    if (!camera) return Failure::Failure("WriteCollapseGallery(): the scene has no level camera");
    if (auto made = engine::EnsureDirectory(folder); !made) return Failure::Failure(made.error());
    // Counts on Build listing three blocks a layer in order. For openLayer 2, first is 6: blocks 7
    // and 6 go and 8 alone carries the rest. Their pointers stay in the list and must not be used
    // afterwards.
    const size_t first = static_cast<size_t>(shot.openLayer * BlocksPerLayer);
    world.DestroyImmediate(blocks[first + 1]);
    world.DestroyImmediate(blocks[first]);
    int written = 0;
    // Inclusive, and the photo comes before the step, so frame 0 shows the tower before it moves.
    // With frames 60 and everyFrames 20, photos fall on 0, 20, 40 and 60, four in all.
    for (int frame = 0; frame <= shot.frames; ++frame) {
        if (frame % shot.everyFrames == 0) {
            auto photo = camera->TakeAPhoto();
            if (!photo) return Failure::Failure("WriteCollapseGallery(): no photo at frame " + std::to_string(frame));
            const auto file = folder / fmt::format("collapse-{:03}.png", frame);
            if (auto saved = engine::SavePng(photo->picture, file); !saved) return Failure::Failure(saved.error());
            ++written;
        }
        world.Step(Frame);
    }
    return written;
}

}  // namespace tower
