/*
 * Keeps the turn and answers who may play. GoNext either announces the next room player through
 * remote calls, which set the player and then refresh the time panel, or flips the local robot
 * flag when there is no next player. Wands and the time panel both ask ShouldPlay.
 */
#include "TurnMgr.h"

#include "GameModel.h"
#include "PlayingGameState.h"
#include "platform/engine/core/SceneInstances.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"

namespace tower {

TurnMgr* TurnMgr::Instance(const engine::World& world) { return engine::SceneInstances::Get<TurnMgr>(world); }

void TurnMgr::Awake() {
    engine::SceneInstances::Register(this);
    view = GetComponent<rooms::NetworkView>();
    if (!view) {
        // A view added at run time gets the fixed id, so that the remote calls find the same
        // object on each peer.
        view = GetGameObject()->AddComponent<rooms::NetworkView>();
        view->SetSceneViewId(SceneViewId);
    }
    view->RegisterMethod("SetPlayer", this, &TurnMgr::SetPlayer);
    view->RegisterMethod("UpdateTimePanel", this, &TurnMgr::UpdateTimePanel);
}

// In a single-player game the answer rests on the robot flag alone, whichever player is passed;
// otherwise actor numbers are compared, not pointers.
bool TurnMgr::ShouldPlay(const rooms::Player* player) const {
    if (!player) return false;
    const GameModel* model = GameModel::Instance(GetWorld());
    if (!model || !dynamic_cast<PlayingGameState*>(model->ActiveGameState())) return false;
    if (model->IsSinglePlayer()) return !IsRobotTurn;
    const rooms::Player* current = _currentPlayer.Get();
    return current && current->ActorNumber() == player->ActorNumber();
}

rooms::Player* TurnMgr::GetNextPlayer() const {
    const rooms::Player* current = _currentPlayer.Get();
    if (!current) return nullptr;
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    return client ? client->NextPlayer(current->ActorNumber()) : nullptr;
}

void TurnMgr::GoNext() {
    if (rooms::Player* next = GetNextPlayer()) {
        ChangePlayerTo(next);
        return;
    }
    // For example, false becomes true after the local player's move: ShouldPlay turns false and
    // the panel is cleared.
    IsRobotTurn = !IsRobotTurn;
    UpdateTimePanel();
}

void TurnMgr::ChangePlayerTo(rooms::Player* player) {
    if (!view) return;
    // SetPlayer must go first, since UpdateTimePanel reads the current player it stores. The names
    // must match those registered in Awake.
    view->RPC("SetPlayer", rooms::RpcTarget::All, static_cast<const rooms::Player*>(player));
    view->RPC("UpdateTimePanel", rooms::RpcTarget::All);
}

void TurnMgr::SetPlayer(rooms::Player* player) {
    if (!player) {
        engine::LogError("TurnMgr::SetPlayer(): Can not set current player to null!");
        return;
    }
    engine::Log("SetPlayer(): setting player to {0}", player->ActorNumber());
    _currentPlayer = player;
}

void TurnMgr::UpdateTimePanel() {
    GameView* gameView = GameView::Instance(GetWorld());
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    if (!gameView) return;
    if (ShouldPlay(client ? client->LocalPlayer() : nullptr)) {
        gameView->ShowTimePanel();
    } else {
        gameView->ClearTimePanel();
    }
}

}  // namespace tower
