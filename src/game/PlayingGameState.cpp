/*
 * Runs a round's reactions to players who come and go. InitState prepares the panels and
 * subscribes both handlers to the network controller, and FinishState takes them off again. A join
 * restarts the match on the master; a departure leads to a single-player game, the end of the
 * match or, when the master went, the way back to the menu.
 */
#include "PlayingGameState.h"

#include "GameController.h"
#include "GameModel.h"
#include "GameText.h"
#include "PlayerProperties.h"
#include "LevelMgr.h"
#include "MatchKeeper.h"
#include "TurnMgr.h"
#include "network/NetworkController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"
#include "ui/MenuBar.h"

namespace tower {

namespace {

std::string NameOf(const rooms::Player* player) {
    const rooms::Value* name = player ? player->CustomProperties().Get(PlayerProperty::Name) : nullptr;
    return name && name->IsString() ? name->AsString() : std::string();
}

bool IsMaster(const engine::World& world) {
    const rooms::Client* client = rooms::Client::Of(world);
    return client && client->IsMasterClient();
}

}  // namespace

void PlayingGameState::InitState() {
    BaseGameState::InitState();
    // Cleared at level 0 only, so from the second round on the flag keeps its value for the rest
    // of the match.
    if (Model().CurrentLevel() == 0) Model().matchStatisticsSent = false;
    if (MenuBar* bar = MenuBar::Instance(World())) bar->HideAll();
    if (TurnMgr* turns = TurnMgr::Instance(World())) turns->UpdateTimePanel();
    if (NetworkController* network = NetworkController::Instance(World())) {
        network->OnSomePlayerConnected.Add(this, &PlayingGameState::SomeoneConnectedMessage);
        network->OnSomePlayerDisconnected.Add(this, &PlayingGameState::SomeoneDisconnectedMessage);
    }
}

void PlayingGameState::FinishState() {
    if (NetworkController* network = NetworkController::Instance(World())) {
        // Undoes the two Add calls of InitState; a handler left behind would still be called on a
        // state that is over.
        network->OnSomePlayerConnected.Remove(this, &PlayingGameState::SomeoneConnectedMessage);
        network->OnSomePlayerDisconnected.Remove(this, &PlayingGameState::SomeoneDisconnectedMessage);
    }
}

void PlayingGameState::SomeoneConnectedMessage(rooms::Player* player) {
    engine::World& world = World();
    if (GameView* view = GameView::Instance(world)) {
        view->ShowGamePopupPanel(GetValueOf(world, "Player") + " " + NameOf(player) + " " + GetValueOf(world, "Online"),
                                 GetValueOf(world, "MatchStarted"), 4.0f);
    }
    if (engine::GameObject* spawner = world.Find("Spawner")) spawner->SetActive(false);
    if (IsMaster(world)) {
        GameModel& model = Model();
        // Popup and spawner concern every client, but the round data and the robot are changed by
        // the master alone. KeepMatchPlayable follows the reset, so it judges the turn with the
        // robot already gone.
        model.InitRoundData();
        model.RemoveDummyPlayer();
        KeepMatchPlayable(world);
        // The joiner hears of the turn only when it passes: a turn under way when it came would
        // show it no banner, no outline and no timer until then.
        TurnMgr* turns = TurnMgr::Instance(world);
        if (turns && turns->CurrentPlayer()) turns->ChangePlayerTo(turns->CurrentPlayer());
    }
}

void PlayingGameState::SomeoneDisconnectedMessage(rooms::Player* player) {
    engine::World& world = World();
    // Tested first, because LeaveBecauseTheMasterLeft shows its own popup and leaves the match, so
    // neither the popup nor the choice below may follow.
    if (MasterJustLeft(world)) {
        LeaveBecauseTheMasterLeft(world, player);
        return;
    }
    if (GameView* view = GameView::Instance(world)) {
        view->ShowGamePopupPanel(GetValueOf(world, "Player") + " " + NameOf(player) + " " + GetValueOf(world, "Offline"),
                                 "", 4.0f);
    }
    const LevelMgr* levels = LevelMgr::Instance(world);
    GameController* controller = GameController::Instance(world);
    if (!controller) return;
    // Going on alone takes a master with at least one loaded round; with an empty list, or on
    // another client, the match ends.
    if (IsMaster(world) && levels && levels->GetRoundLevelCount() >= 1) {
        controller->InitSingleGame();
    } else {
        controller->EndMatch();
    }
}

}  // namespace tower
