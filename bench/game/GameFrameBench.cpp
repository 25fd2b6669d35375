// One game frame (game logic, room client and physics, no drawing) of a single-player match with
// the game's tower standing, beside a frame of the same tower in a bare physics world.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/GameController.h"
#include "game/GameModel.h"
#include "scene/GameScene.h"
#include "layout/LevelInfo.h"
#include "game/LevelMgr.h"
#include "game/PlayingGameState.h"
#include "pieces/GameTower.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace {

// Both benchmarks advance by this step, so their times per frame compare directly.
constexpr float Frame = 1.0f / 60.0f;

// The game's tower as a level layout, as the game loads it.
std::string GameTowerLayout() {
    // The scratch world is needed only while the poses are read. The layout leaves as text, so
    // nothing returned refers to objects that die with this world.
    engine::World scratch;
    const tower::GameTower built = tower::GameTower::Build(scratch);
    tower::LevelInfo layout;
    int id = 0;
    for (const engine::GameObject* piece : built.Pieces()) {
        // Target and blocks share one list, so comparing with the target's pointer is what tells
        // them apart.
        const std::string type = piece == built.target.Get() ? tower::pieces::BearToy.name : tower::pieces::Block.name;
        layout.items.push_back({id++, type, type, piece->GetTransform()->Position(), piece->GetTransform()->EulerAngles()});
    }
    return layout.ToString();
}

struct Game {
    Game() {
        tower::GameSceneDef def;
        def.countDownTime = 1e6f;
        tower::GameScene::Build(world, def);
        engine::GameObject* desk = world.CreateGameObject(tower::pieces::Desk.name);
        // Lowering the centre by half the desk's height keeps its top at y = 0.8 whatever its
        // thickness.
        desk->GetTransform()->SetPosition({0.0f, 0.8f - tower::pieces::Desk.size.y * 0.5f, 0.5f});
        tower::ShapePiece(*desk, tower::pieces::Desk);
        world.Step(Frame);
        tower::GameRound round;
        round.info = GameTowerLayout();
        // The list is replaced before StartNewGame, leaving this one round as the match's only
        // level.
        tower::LevelMgr::Instance(world)->roundLevels = {round};
        tower::GameController::Instance(world)->StartNewGame();
        // Waits at most 600 frames, 10 s of game time, and leaves early once play starts. Running
        // out raises no error here; the benchmark tests for it.
        for (int i = 0; i < 600 && !tower::GameModel::Instance(world)->IsPlaying(); ++i) world.Step(Frame);
        for (int i = 0; i < 180; ++i) world.Step(Frame);  // the tower settles
    }
    engine::World world;
};

void GameFrameStandingTower(benchmark::State& state) {
    engine::SetLogEnabled(false);
    Game game;
    // 54 is 18 layers of 3 blocks. Without this test a match that failed to start would still give
    // a time, for a frame with no tower in it.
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
    tower::GameTower::Build(world);
    // The same 180 frames (3 s) of settling as in Game, outside the timed loop.
    for (int i = 0; i < 180; ++i) world.Step(Frame);
    for (auto _ : state) world.Step(Frame);
}
BENCHMARK(BarePhysicsFrameStandingTower)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
