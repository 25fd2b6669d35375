/*
 * Replaces the local player's rig whenever the game moves between menu and match. Awake settles
 * the template, Build picks the kind of rig from the active game state, and both builders end by
 * registering the rig with GameModel before setting it up. The menu rig is created in this world
 * only, the game rig through the rooms client, and each builder removes the rig left by the other
 * phase first.
 */
#include "PlayerFactory.h"

#include "GameModel.h"
#include "IPlayer.h"
#include "InitializingGameState.h"
#include "LevelMgr.h"
#include "MainMenuGameState.h"
#include "PlayerProperties.h"
#include "platform/engine/core/SceneInstances.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"
#include "ui/MenuBar.h"

namespace tower {

namespace {

IPlayer* RigOf(engine::GameObject* object) {
    if (!object) return nullptr;
    // IPlayer is not a Component, so the rig is found by casting each component; the first that
    // implements the interface wins.
    for (const auto& c : object->Components()) {
        if (auto* rig = dynamic_cast<IPlayer*>(c.get())) return rig;
    }
    return nullptr;
}

}  // namespace

PlayerFactory* PlayerFactory::Instance(const engine::World& world) {
    return engine::SceneInstances::Get<PlayerFactory>(world);
}

std::string PlayerFactory::ChooseTemplate(std::string_view model, const std::string& pico, const std::string& quest) {
    // The search is case-sensitive: "Pico 4" matches, while "pico" and an empty model text get the
    // Quest template.
    if (model.find("Pico") != std::string_view::npos) return pico;
    return quest;
}

engine::Color PlayerFactory::GetColor(int position) {
    switch (position) {
        case 0: return {1.0f, 0.0f, 0.0f, 1.0f};
        case 1: return {0.0f, 0.0f, 1.0f, 1.0f};
        case 2: return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        case 3: return {0.0f, 1.0f, 0.0f, 1.0f};
        case 4: return {0.0f, 0.0f, 0.0f, 1.0f};
        default: return {0.5f, 0.5f, 0.5f, 1.0f};
    }
}

void PlayerFactory::Awake() {
    engine::SceneInstances::Register(this);
    // The choice is made once, so deviceModel must be set before Awake; a later change has no
    // effect on it.
    _playerTemplate = ChooseTemplate(deviceModel, _picoPlayerTemplate, _questPlayerTemplate);
}

void PlayerFactory::Build() {
    GameModel* model = GameModel::Instance(GetWorld());
    if (!model) return;
    BaseGameState* state = model->ActiveGameState();
    // In a state other than these two, nothing is built and the current rig stays.
    if (dynamic_cast<InitializingGameState*>(state)) {
        BuildPlayerForGame();
    } else if (dynamic_cast<MainMenuGameState*>(state)) {
        BuildPlayerForMenu();
    }
}

engine::Vector3 PlayerFactory::SeatPosition(int seat) const {
    const engine::Transform* seats = _playerSpawnPoints.Get();
    if (!seats) return engine::Vector3::zero();
    const engine::Transform* child = seats->GetChild(seat);
    // Without a child for the seat, the parent's own position is used; without a parent,
    // SeatPosition gives the origin.
    return child ? child->Position() : seats->Position();
}

void PlayerFactory::BuildPlayerForGame() {
    GameModel* model = GameModel::Instance(GetWorld());
    rooms::Client* client = rooms::Client::Of(GetWorld());
    if (!model || !client) return;
    if (IPlayer* menuRig = model->CurrentPlayer()) {
        // The menu rig goes at once, so two rigs never stand side by side, and the model's pointer
        // is cleared before it can be used again.
        GetWorld().DestroyImmediate(menuRig->SceneObject());
        model->SetCurrentPlayer(nullptr);
    }
    int seat = 0;
    // A player whose position property is not set sits at seat 0.
    if (const rooms::Value* position = client->LocalPlayer()->CustomProperties().Get(PlayerProperty::Position)) {
        seat = static_cast<int>(position->AsInt());
    }
    engine::GameObject* rig = client->Instantiate(_playerTemplate, SeatPosition(seat), engine::Quaternion::identity());
    IPlayer* player = RigOf(rig);
    model->SetCurrentPlayer(player);
    if (player) player->GameSetup();
}

void PlayerFactory::BuildPlayerForMenu() {
    GameModel* model = GameModel::Instance(GetWorld());
    if (!model) return;
    if (IPlayer* previous = model->CurrentPlayer()) {
        engine::GameObject* object = previous->SceneObject();
        rooms::Client* client = rooms::Client::Of(GetWorld());
        if (object->IsDestroyPending()) {
            // Already removed by the match's clean-up.
        } else if (client && object->GetComponent<rooms::NetworkView>()) {
            // A rig with a NetworkView came from the network and is removed through the client; a
            // local one is destroyed in the world.
            client->Destroy(object);
        } else {
            GetWorld().Destroy(object);
        }
        model->SetCurrentPlayer(nullptr);
        // The tower is cleared only when there was a rig to replace, so the first menu of a
        // session skips this.
        if (LevelMgr* levels = LevelMgr::Instance(GetWorld())) levels->DestoryLevelItems(false);
    }
    // Made by the world, not the client: that is why BuildPlayerForGame can remove it with a plain
    // DestroyImmediate.
    engine::GameObject* rig = GetWorld().Instantiate(_playerTemplate, SeatPosition(0), engine::Quaternion::identity());
    IPlayer* player = RigOf(rig);
    model->SetCurrentPlayer(player);
    if (player) player->MenuSetup();
    if (MenuBar* bar = MenuBar::Instance(GetWorld())) bar->ShowMainMenuPanel();
    if (GameView* view = GameView::Instance(GetWorld())) view->ShowMainMenuPanel();
}

}  // namespace tower
