/*
 * Sets up the server and the clients that the game tests run in one process, and moves them
 * forward frame by frame. The server listens first, on a port the system picks; a client is then
 * pointed at that port, given its own world and scene, and stepped once before the test receives
 * it. After that, Step advances the shared clock, then the server, then the clients that are not
 * frozen. The layout helper supplies a round that fits the desk built here.
 */
#include "GameHarness.h"

#include <stdexcept>

#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/IPlayer.h"
#include "layout/LevelInfo.h"
#include "game/LevelMgr.h"
#include "game/TurnMgr.h"
#include "network/NetworkController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/rooms/Client.h"
#include "platform/xr/Headset.h"
#include "platform/xr/ScriptedHeadset.h"
#include "ui/GameView.h"

namespace tower::test {

namespace {

rooms::ServerSettings ManualClock(double* now, rooms::LinkSettings link) {
    rooms::ServerSettings settings;
    settings.link = link;
    // Reads through the pointer at each call, so the time that Step adds later reaches the server.
    settings.clock = [now] { return *now; };
    return settings;
}

void AddStatic(engine::World& world, const char* name, const char* layer, engine::Vector3 centre, engine::Vector3 size) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->SetLayer(engine::NameToLayer(layer));
    o->GetTransform()->SetPosition(centre);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
}

}  // namespace

GameClient::GameClient(const GameSceneDef& def) {
    auto source = std::make_unique<xr::ScriptedHeadset>();
    headset = source.get();
    headset->SetControllerPose(xr::Hand::Right, {0.0f, 1.5f, -1.0f}, engine::Quaternion::identity());
    world.AddSystem<xr::Headset>(std::move(source));
    world.AddSystem<engine::Input>();
    GameScene::Build(world, def);
    // The floor's top lies at -0.05 + 0.05 = 0 and the desk's at 0.4 + 0.4 = 0.8, the height the
    // block layouts are made for.
    AddStatic(world, "Floor", "Ground", {0.0f, -0.05f, 0.0f}, {10.0f, 0.1f, 10.0f});
    AddStatic(world, "Desk", "Desk", {0.0f, 0.4f, 0.5f}, {1.0f, 0.8f, 0.6f});
}

// These accessors look the object up in this client's own world and dereference it unchecked, so
// they are usable only once the scene is built.
GameModel& GameClient::Model() const { return *GameModel::Instance(world); }
GameController& GameClient::Controller() const { return *GameController::Instance(world); }
LevelMgr& GameClient::Levels() const { return *LevelMgr::Instance(world); }
NetworkController& GameClient::Network() const { return *NetworkController::Instance(world); }
TurnMgr& GameClient::Turns() const { return *TurnMgr::Instance(world); }
GameView& GameClient::View() const { return *GameView::Instance(world); }
rooms::Client& GameClient::Room() const { return *rooms::Client::Of(world); }

std::string GameClient::StateName() const {
    const BaseGameState* state = Model().ActiveGameState();
    return state ? state->ToString() : "none";
}

void GameClient::PointWandAt(engine::Vector3 point) {
    headset->SetControllerPose(xr::Hand::Right, point, engine::Quaternion::identity());
}

GameHarness::GameHarness(rooms::LinkSettings link) : server(ManualClock(&now, link)) {
    // Port 0 lets the system choose a free port. The test library's fatal assertions cannot be
    // used in a constructor, hence the exception.
    const auto status = server.Listen("127.0.0.1", 0);
    if (!status) throw std::runtime_error(status.error());
}

GameClient& GameHarness::AddClient(GameSceneDef def) {
    def.rooms.serverHost = "127.0.0.1";
    def.rooms.serverPort = server.Port();
    def.rooms.nickName = "client" + std::to_string(clients.size() + 1);
    // A test that sets another timeout keeps it; only the default is shortened.
    if (def.winScreenTimeout == GameSceneDef{}.winScreenTimeout) def.winScreenTimeout = 1.0f;
    // Held by pointer, so references handed out earlier stay valid when the vector grows.
    clients.push_back(std::make_unique<GameClient>(def));
    clients.back()->world.Step(Frame);
    return *clients.back();
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Clock, server, clients, in that order: what a client sends in this frame is served in
        // the next one at the earliest.
        now += Frame;
        server.Service(0);
        for (auto& c : clients) {
            if (!c->frozen) c->world.Step(Frame);
        }
    }
}

bool GameHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

GameRound Round(int id, const std::string& info) {
    GameRound round;
    round.round_id = id;
    round.info = info;
    return round;
}

std::string TwoBlockLayout() {
    LevelInfo layout;
    layout.items.push_back({1, "Block", "Block", {0.0f, 0.8125f, 0.5f}, {0.0f, 0.0f, 0.0f}});
    layout.items.push_back({2, "Block", "Block", {0.2f, 0.8125f, 0.5f}, {0.0f, 0.0f, 0.0f}});
    layout.items.push_back({3, "BearToy", "BearToy", {0.0f, 0.8455f, 0.5f}, {0.0f, 0.0f, 0.0f}});
    return layout.ToString();
}

}  // namespace tower::test
