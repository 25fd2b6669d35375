/*
 * Reacts to room changes during a match and repairs what they upset. KeepMatchPlayable is the
 * shared last step: it matches the robot to the number of players and moves a turn that nobody
 * present can finish. The join and leave handlers cover the time between rounds and return while a
 * round is being played, when PlayingGameState's own handlers do the work. Popups appear on each
 * client that runs a handler, while state changes and state messages come from the master.
 */
#include "MatchKeeper.h"

#include <string>

#include "FinishedGameState.h"
#include "GameController.h"
#include "GameModel.h"
#include "GameText.h"
#include "InitializingGameState.h"
#include "PlayerProperties.h"
#include "PlayingGameState.h"
#include "ScoringGameState.h"
#include "TurnMgr.h"
#include "network/NetworkController.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"

namespace tower {

namespace {

std::string NameOf(const rooms::Player* player) {
    // A null player, an unset name and a value that is not text all give an empty string, so popup
    // texts can be built without further checks.
    const rooms::Value* name = player ? player->CustomProperties().Get(PlayerProperty::Name) : nullptr;
    return name && name->IsString() ? name->AsString() : std::string();
}

bool InMatch(const GameModel& model) {
    const BaseGameState* state = model.ActiveGameState();
    // With no active state the pointer is null, each cast gives null and the answer is false.
    return dynamic_cast<const InitializingGameState*>(state) || dynamic_cast<const PlayingGameState*>(state) ||
           dynamic_cast<const ScoringGameState*>(state) || dynamic_cast<const FinishedGameState*>(state);
}

void ShowPlayerPopup(engine::World& world, const rooms::Player* player, const char* statusKey, const std::string& sub) {
    if (GameView* view = GameView::Instance(world)) {
        view->ShowGamePopupPanel(GetValueOf(world, "Player") + " " + NameOf(player) + " " + GetValueOf(world, statusKey),
                                 sub, 4.0f);
    }
}

}  // namespace

void KeepMatchPlayable(engine::World& world) {
    rooms::Client* client = rooms::Client::Of(world);
    GameModel* model = GameModel::Instance(world);
    TurnMgr* turns = TurnMgr::Instance(world);
    // On a client that is not the master this returns at once, so handlers can call it without
    // asking first.
    if (!client || !client->IsMasterClient() || !model || !turns || !InMatch(*model)) return;
    const bool alone = model->IsSinglePlayer();
    if (alone) {
        model->CreateDummyPlayer();
    } else {
        model->RemoveDummyPlayer();
    }
    const rooms::Player* current = turns->CurrentPlayer();
    // The room must return this very object for the actor number. A player who left fails the test
    // even if the number now belongs to another object.
    const bool present = current && client->GetPlayer(current->ActorNumber()) == current;
    // The robot's turn means nothing with two players, and an absent player's turn would never end.
    if (!present || (!alone && turns->IsRobotTurn)) {
        engine::LogWarning("KeepMatchPlayable(): the turn goes back to the master");
        // If the flag stayed set, the next check with two players would meet the condition above
        // again.
        turns->IsRobotTurn = false;
        turns->ChangePlayerTo(client->LocalPlayer());
    }
}

void OnPlayerJoinedBetweenRounds(engine::World& world, rooms::Player* player) {
    GameModel* model = GameModel::Instance(world);
    if (!model || !InMatch(*model) || model->IsPlaying()) return;
    // The popup comes before the master check, so the other clients show it too.
    ShowPlayerPopup(world, player, "Online", GetValueOf(world, "MatchStarted"));
    const rooms::Client* client = rooms::Client::Of(world);
    if (!client || !client->IsMasterClient()) return;
    // As during play: a second player restarts the match, so both play all of its rounds.
    model->RemoveDummyPlayer();
    // The round data is reset before the state changes, because PlayingGameState::InitState reads
    // the current level. The others are notified after that, and the turn is checked last, when
    // the match is in its new state.
    model->InitRoundData();
    model->ChangeGameState(std::make_unique<PlayingGameState>());
    if (NetworkController* network = NetworkController::Instance(world)) network->NotifyChangeToPlayingState();
    KeepMatchPlayable(world);
}

void OnPlayerLeftBetweenRounds(engine::World& world, rooms::Player* player) {
    GameModel* model = GameModel::Instance(world);
    if (!model || !InMatch(*model) || model->IsPlaying()) return;
    // Has to be asked before the ordinary departure, which would keep the match going.
    if (MasterJustLeft(world)) {
        // A finished match keeps its result on screen; its statistics are already sent.
        if (dynamic_cast<const FinishedGameState*>(model->ActiveGameState())) {
            ShowPlayerPopup(world, player, "Offline", "");
        } else {
            LeaveBecauseTheMasterLeft(world, player);
        }
        return;
    }
    ShowPlayerPopup(world, player, "Offline", "");
    KeepMatchPlayable(world);
}

void OnPlayerAwayOrBack(engine::World& world, rooms::Player* player, bool back) {
    GameModel* model = GameModel::Instance(world);
    // Unlike the two handlers above, this one does not return while a round is being played, since
    // a connection can drop at any point of the match.
    if (!model || !InMatch(*model)) return;
    if (!back) {
        ShowPlayerPopup(world, player, "Offline", GetValueOf(world, "WaitForPlayer"));
        return;
    }
    ShowPlayerPopup(world, player, "Online", "");
    // What happened while it was away reached only this client.
    TurnMgr* turns = TurnMgr::Instance(world);
    // Hands the turn to the player who already holds it, so that it is announced again. This
    // happens before the master check, so whichever client stayed does it.
    if (turns && turns->CurrentPlayer()) turns->ChangePlayerTo(turns->CurrentPlayer());
    const rooms::Client* client = rooms::Client::Of(world);
    NetworkController* network = NetworkController::Instance(world);
    if (!client || !client->IsMasterClient() || !network) return;
    const BaseGameState* state = model->ActiveGameState();
    // The active state can match only one of these casts, so at most one message goes out; an
    // InitializingGameState sends none.
    if (dynamic_cast<const PlayingGameState*>(state)) network->NotifyChangeToPlayingState();
    if (dynamic_cast<const ScoringGameState*>(state)) network->NotifyChangeToScoringingState();
    if (dynamic_cast<const FinishedGameState*>(state)) network->NotifyChangeToFinishedState();
}

void ResyncAfterRejoin(engine::World& world) {
    GameModel* model = GameModel::Instance(world);
    const rooms::Client* client = rooms::Client::Of(world);
    NetworkController* network = NetworkController::Instance(world);
    if (!model || !client || !client->IsMasterClient() || !network || !InMatch(*model)) return;
    BaseGameState* state = model->ActiveGameState();
    if (dynamic_cast<PlayingGameState*>(state)) network->NotifyChangeToPlayingState();
    if (dynamic_cast<FinishedGameState*>(state)) network->NotifyChangeToFinishedState();
    if (auto* scoring = dynamic_cast<ScoringGameState*>(state)) {
        network->NotifyChangeToScoringingState();
        // The scoring message goes first; the round end is repeated only while the scoring state
        // is not active.
        if (!scoring->IsActive()) network->NotifyRoundEndedAgain();
    }
    KeepMatchPlayable(world);
}

bool MasterJustLeft(const engine::World& world) {
    const rooms::Client* client = rooms::Client::Of(world);
    // Outside a room the answer is false, so a missing master there is not taken for a departure.
    return client && client->InRoom() && client->MasterClient() == nullptr;
}

void LeaveBecauseTheMasterLeft(engine::World& world, rooms::Player* master) {
    engine::LogWarning("The master left the match; it cannot go on without its rounds");
    // The name is read before LeaveMatch, so the popup text does not depend on the player object
    // once the room is left.
    const std::string name = NameOf(master);
    if (GameController* controller = GameController::Instance(world)) controller->LeaveMatch();
    // Shown on the menu rig, so it outlives the game rig that leaving removes.
    if (GameView* view = GameView::Instance(world)) {
        view->ShowGamePopupPanel(GetValueOf(world, "Player") + " " + name + " " + GetValueOf(world, "Offline"),
                                 GetValueOf(world, "RestartGame"), 4.0f);
    }
}

}  // namespace tower
