// Fixed step of the standard tower through PhysicsWorld beside the same bodies on bare Bullet,
// and (with --bars) the tower's standing and toppling bars as table rows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BareTower.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "pieces/GameTower.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float Frame = 0.02f;
constexpr int TimedSteps = 20;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Scene {
    engine::World world;
    ::tower::GameTower tower = ::tower::GameTower::Build(world);
};

// Awake: the first steps after building, before the tower settles and sleeps.
void TowerStepAwake(benchmark::State& state) {
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        scene->world.Step(Frame);
        const auto start = Clock::now();
        for (int i = 0; i < TimedSteps; ++i) scene->world.Step(Frame);
        state.SetIterationTime(Seconds(start, Clock::now()) / TimedSteps);
    }
}

void BareTowerStepAwake(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene;
        BareTower bare(scene.tower);
        bare.Step();
        const auto start = Clock::now();
        for (int i = 0; i < TimedSteps; ++i) bare.Step();
        state.SetIterationTime(Seconds(start, Clock::now()) / TimedSteps);
    }
}

// Standing: settled and asleep, as a tower stands between turns.
void TowerStepStanding(benchmark::State& state) {
    Scene scene;
    scene.world.StepFor(3.0f, Frame);
    for (auto _ : state) scene.world.Step(Frame);
}

void BareTowerStepStanding(benchmark::State& state) {
    Scene scene;
    BareTower bare(scene.tower);
    for (int i = 0; i < 500 && bare.AwakeCount() > 0; ++i) bare.Step();
    for (auto _ : state) bare.Step();
}

BENCHMARK(TowerStepAwake)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BareTowerStepAwake)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(TowerStepStanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareTowerStepStanding)->Unit(benchmark::kMicrosecond);

// Largest distance any piece moved from where it was built, metres.
float LargestMove(const tower::GameTower& tower, const std::vector<engine::Vector3>& from, int fromLayer) {
    float largest = 0.0f;
    for (size_t i = static_cast<size_t>(fromLayer * tower.Def().blocksPerLayer); i < tower.blocks.size(); ++i) {
        if (tower.blocks[i]) largest = std::max(largest, engine::Vector3::Distance(tower.blocks[i]->GetTransform()->Position(), from[i]));
    }
    return largest;
}

std::vector<engine::Vector3> Positions(const tower::GameTower& tower) {
    std::vector<engine::Vector3> out;
    for (const auto& b : tower.blocks) out.push_back(b ? b->GetTransform()->Position() : engine::Vector3{});
    return out;
}

void PrintBars() {
    {
        Scene scene;
        const auto start = Positions(scene.tower);
        scene.world.StepFor(60.0f, Frame);
        int awake = 0;
        for (const auto& b : scene.tower.blocks) awake += b->GetComponent<engine::Rigidbody>()->IsSleeping() ? 0 : 1;
        awake += scene.tower.target->GetComponent<engine::Rigidbody>()->IsSleeping() ? 0 : 1;
        const float moved = LargestMove(scene.tower, start, 0) * 1000.0f;
        // Measurements for bench/rows.py: label, value, unit, baseline, baseline note, bar.
        std::printf("tower left alone 60 s: largest block move\t%.2f\tmm\t\t\t<= 2\n", moved);
        std::printf("tower left alone 60 s: pieces awake\t%d\tof 55\t\t\t== 0\n", awake);
    }
    const int layers = tower::GameTowerDef{}.layers;
    int standing = 0;
    int toppled = 0;
    for (int layer = 0; layer < layers - 1; ++layer) {
        for (const bool alsoSide : {false, true}) {
            Scene scene;
            scene.world.StepFor(1.0f, Frame);
            const auto settled = Positions(scene.tower);
            const float targetY = scene.tower.target->GetTransform()->Position().y;
            scene.world.DestroyImmediate(scene.tower.Block(layer, 1));
            if (alsoSide) scene.world.DestroyImmediate(scene.tower.Block(layer, 0));
            scene.world.StepFor(5.0f, Frame);
            const float drop = targetY - scene.tower.target->GetTransform()->Position().y;
            if (alsoSide) {
                toppled += drop > 0.03f ? 1 : 0;
            } else {
                standing += LargestMove(scene.tower, settled, layer + 1) < 0.005f && drop < 0.005f ? 1 : 0;
            }
        }
    }
    std::printf("middle block out of a layer below the top: tower stands\t%d\tof %d layers\t\t\t== %d\n", standing,
                layers - 1, layers - 1);
    std::printf("middle and side block out of a layer: part above topples\t%d\tof %d layers\t\t\t== %d\n", toppled,
                layers - 1, layers - 1);
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetLogEnabled(false);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bars") == 0) {
            PrintBars();
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
