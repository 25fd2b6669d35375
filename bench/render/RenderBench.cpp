// Frame costs of the presentation layer: a headless frame that draws nothing (beside a bare
// world step), and an off-screen picture of the shell's test scene.

#include <benchmark/benchmark.h>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/shell/TestScene.h"
#include "platform/engine/ui/PointerEvents.h"

namespace {

// Shared by the three benchmarks below, so they all carry the same systems. Audio is added in its
// silent form.
void AddClientSystems(engine::World& world) {
    world.AddSystem<engine::Input>();
    world.AddSystem<engine::PointerEvents>();
    world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Silent{});
    world.AddSystem<engine::Renderer>();
}

// Has the same lone camera as the empty headless frame, so the difference between the two is the
// cost of the four client systems.
void BareWorldStep(benchmark::State& state) {
    engine::World world;
    world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BareWorldStep);

void HeadlessEmptyFrame(benchmark::State& state) {
    engine::World world;
    AddClientSystems(world);
    world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(HeadlessEmptyFrame);

// Compared with the empty headless frame, this adds what the test scene's objects cost per step.
void HeadlessTestSceneFrame(benchmark::State& state) {
    engine::World world;
    AddClientSystems(world);
    engine::TestScene::Build(world);
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(HeadlessTestSceneFrame);

void OffscreenTestScenePicture(benchmark::State& state) {
    engine::World world;
    AddClientSystems(world);
    const engine::TestScene scene = engine::TestScene::Build(world);
    auto* renderer = world.GetSystem<engine::Renderer>();
    // One frame runs before the loop, so the picture is taken of a world that has already stepped
    // and that step is not timed.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        // The world is not stepped between pictures, so each iteration captures the same moment at
        // 640 by 360.
        auto picture = renderer->Capture(world, *scene.camera, 640, 360);
        // Keeps the compiler from treating the unused picture as dead work.
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(OffscreenTestScenePicture)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of using the library's macro, so that logging is off before any benchmark
// runs.
int main(int argc, char** argv) {
    engine::SetLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
