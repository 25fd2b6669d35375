/*
 * Runs the pause after a round. The network controller's OnRoundEnded event starts the clock and
 * shows the result on this peer; ExecuteState, on the master client only, then waits out the
 * view's time-out, changes the model's state and tells the network controller which state came
 * next.
 */
#include "ScoringGameState.h"

#include "FinishedGameState.h"
#include "GameModel.h"
#include "PlayingGameState.h"
#include "TurnMgr.h"
#include "network/NetworkController.h"
#include "platform/engine/core/World.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"

namespace tower {

void ScoringGameState::InitState() {
    BaseGameState::InitState();
    // ShouldPlay is false for any active state but PlayingGameState, so the panel is cleared once
    // this state is the active one.
    if (TurnMgr* turns = TurnMgr::Instance(World())) turns->UpdateTimePanel();
    if (NetworkController* network = NetworkController::Instance(World())) {
        network->OnRoundEnded.Add(this, &ScoringGameState::ActivateState);
        network->OnRoundEnded.Add(this, &ScoringGameState::SomeoneWonMessage);
    }
}

void ScoringGameState::FinishState() {
    BaseGameState::FinishState();
    if (NetworkController* network = NetworkController::Instance(World())) {
        network->OnRoundEnded.Remove(this, &ScoringGameState::ActivateState);
        network->OnRoundEnded.Remove(this, &ScoringGameState::SomeoneWonMessage);
    }
}

void ScoringGameState::ExecuteState() {
    const rooms::Client* client = rooms::Client::Of(World());
    if (!client || !client->IsMasterClient()) return;
    // Time counts only after ActivateState. The limit itself still waits: with a time-out of 5 s,
    // 5.0 stays and 5.1 moves on.
    if (_isActive) _stateLifeTime += World().GetTime().deltaTime;
    const GameView* view = GameView::Instance(World());
    if (!view || _stateLifeTime <= view->WinScreenTimeout()) return;
    GameModel& model = Model();
    NetworkController* network = NetworkController::Instance(World());
    if (model.IsGameFinished()) {
        model.ChangeGameState(std::make_unique<FinishedGameState>());
        if (network) network->NotifyChangeToFinishedState();
    } else {
        model.LoadNextRound();
        model.ChangeGameState(std::make_unique<PlayingGameState>());
        if (network) network->NotifyChangeToPlayingState();
    }
}

void ScoringGameState::ActivateState(rooms::Player* /*winningPlayer*/) { _isActive = true; }

// The points show only on the winner's own peer, the popup with or without a winner. Target counts
// points and bonus before it announces the round's end, so the statistics taken here can include
// them.
void ScoringGameState::SomeoneWonMessage(rooms::Player* winningPlayer) {
    GameModel& model = Model();
    GameView* view = GameView::Instance(World());
    if (winningPlayer && model.IsLocalPlayer(winningPlayer) && view) view->ShowRoundPoints(GameModel::RoundPoints);
    if (model.IsGameFinished()) model.UpdatePlayerStatistics();
    if (view) view->ShowScoringPopupPanel(view->WinScreenTimeout());
}

}  // namespace tower
