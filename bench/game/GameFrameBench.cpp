// One game frame (game logic, room client and physics, no drawing) of a single-player match with
// the standard tower standing, beside a frame of the same tower in a bare physics world.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/GameScene.h"
#include "game/LevelInfo.h"
#include "game/LevelMgr.h"
#include "game/PlayingGameState.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/StandardTower.h"

namespace {

// Length of each step in both benchmarks. The 180 untimed frames before each measurement therefore
// simulate 3 s.
constexpr float Frame = 1.0f / 60.0f;

// Serialises the tower as level data: 18 layers of 3 blocks with ids 0 to 53, then the toy, which
// takes the next id, 54.
std::string StandardLayout() {
    tower::LevelInfo layout;
    int id = 0;
    for (int layer = 0; layer < 18; ++layer) {
        const bool alongX = layer % 2 == 0;
        for (int i = 0; i < 3; ++i) {
            // Gives -0.0255, 0 and 0.0255 for i = 0, 1 and 2. Even layers add it to z with no
            // turn, odd layers add it to x with a 90 degree turn, so neighbouring layers cross.
            const float offset = static_cast<float>(i - 1) * 0.0255f;
            const engine::Vector3 pos{alongX ? 0.0f : offset, 0.8125f + 0.025f * static_cast<float>(layer),
                                      0.5f + (alongX ? offset : 0.0f)};
            layout.items.push_back({id++, "Block", "Block", pos, {0.0f, alongX ? 0.0f : 90.0f, 0.0f}});
        }
    }
    // The toy's height is 0.8 + 0.45 + 0.02 = 1.27, above the top layer's centre at 0.8125 + 17 *
    // 0.025 = 1.2375.
    layout.items.push_back({id, "BearToy", "BearToy", {0.0f, 0.8f + 0.025f * 18 + 0.02f, 0.5f}, {0, 0, 0}});
    return layout.ToString();
}

// Brings a world to a settled match before any timing. The scene and desk must exist before the
// round is set, and the round before the game starts.
struct Game {
    Game() {
        tower::GameSceneDef def;
        def.countDownTime = 1e6f;
        tower::GameScene::Build(world, def);
        engine::GameObject* desk = world.CreateGameObject("Desk");
        desk->SetLayer(engine::NameToLayer("Desk"));
        desk->GetTransform()->SetPosition({0.0f, 0.4f, 0.5f});
        // Centred at 0.4 and 0.8 high, the desk has its top at 0.8, the height the layout stacks
        // from.
        desk->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 0.8f, 0.6f});
        world.Step(Frame);
        tower::GameRound round;
        round.info = StandardLayout();
        // Replaces the whole round list, so the game started next has just this layout to play.
        tower::LevelMgr::Instance(world)->roundLevels = {round};
        tower::GameController::Instance(world)->StartNewGame();
        // Waits at most 600 frames (10 s) for play to begin. On a timeout the constructor still
        // finishes, and the benchmark detects the failure itself.
        for (int i = 0; i < 600 && !tower::GameModel::Instance(world)->IsPlaying(); ++i) world.Step(Frame);
        for (int i = 0; i < 180; ++i) world.Step(Frame);  // the tower settles
    }
    engine::World world;
};

void GameFrameStandingTower(benchmark::State& state) {
    engine::SetLogEnabled(false);
    Game game;
    // Refuses to time a match that is not running or lacks its 18 * 3 = 54 blocks, since an
    // emptier world would give a misleadingly low figure.
    if (!tower::GameModel::Instance(game.world)->IsPlaying() ||
        game.world.FindGameObjectsWithTag("BlockItem").size() != 54) {
        state.SkipWithError("the match did not start");
        return;
    }
    for (auto _ : state) game.world.Step(Frame);
}
BENCHMARK(GameFrameStandingTower)->Unit(benchmark::kMicrosecond);

void BarePhysicsFrameStandingTower(benchmark::State& state) {
    engine::World world;
    world.AddSystem<engine::PhysicsWorld>();
    engine::StandardTower::Build(world);
    for (int i = 0; i < 180; ++i) world.Step(Frame);
    for (auto _ : state) world.Step(Frame);
}
BENCHMARK(BarePhysicsFrameStandingTower)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
