/*
 * Waits for the network to put the player in a room and decides what follows. While the state is
 * active it listens to three network events: a connection publishes the player's seat and name and
 * moves on to initializing, a failed random join is tried again after a delay, and a failed
 * connection is passed to the game controller. Once the retries are used up, the player is sent
 * back to the menu with a message.
 */
#include "ConnectingGameState.h"

#include <vector>

#include "GameController.h"
#include "GameModel.h"
#include "GameText.h"
#include "InitializingGameState.h"
#include "LoadingGameState.h"
#include "PlayerProperties.h"
#include "framework/Toast.h"
#include "lobby/LobbyMgr.h"
#include "network/NetworkController.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"
#include "ui/MenuBar.h"

namespace tower {

void ConnectingGameState::InitState() {
    BaseGameState::InitState();
    _isRetrying = false;
    _retryCount = 0;
    _stateLifeTime = 0.0f;
    if (NetworkController* network = NetworkController::Instance(World())) {
        network->OnGameConnected.Add(this, &ConnectingGameState::InitGame);
        network->onJoinRandomFailed.Add(this, &ConnectingGameState::RetryJoinRandom);
        network->onConnectFailed.Add(this, &ConnectingGameState::ConnectFailed);
    }
}

// Mirrors the subscriptions of InitState one by one; a handler left behind would let network
// events reach a state that is no longer current.
void ConnectingGameState::FinishState() {
    _isRetrying = false;
    if (NetworkController* network = NetworkController::Instance(World())) {
        network->OnGameConnected.Remove(this, &ConnectingGameState::InitGame);
        network->onJoinRandomFailed.Remove(this, &ConnectingGameState::RetryJoinRandom);
        network->onConnectFailed.Remove(this, &ConnectingGameState::ConnectFailed);
    }
}

void ConnectingGameState::ExecuteState() {
    // Time adds up only while a retry is pending, so the delay is measured from the failed join
    // and not from entering the state.
    if (_isRetrying) _stateLifeTime += World().GetTime().deltaTime;
    if (_stateLifeTime > _retryDelay) {
        // Flag and clock are both reset before reconnecting, so one failure leads to one attempt;
        // the next wait begins when another failure is reported.
        _isRetrying = false;
        _stateLifeTime = 0.0f;
        ++_retryCount;
        if (NetworkController* network = NetworkController::Instance(World())) network->ReConnect();
        engine::LogWarning("Failed to join game, retrying #{0}", _retryCount);
    }
}

void ConnectingGameState::InitGame() {
    // The player's data goes out while this state is still the current one; the change of state
    // comes last.
    SetPlayerData();
    Model().ChangeGameState(std::make_unique<InitializingGameState>());
}

void ConnectingGameState::RetryJoinRandom(short /*returnCode*/, std::string /*message*/) {
    // Given up once the last retry has failed too, not while it is on its way: its answer would
    // come to whatever state follows, and a match started from the level page would go on
    // retrying to join instead of making its room.
    if (_retryCount >= _maxRetry) {
        engine::LogWarning("Reached max retry count, please start a new game!");
        if (MenuBar* bar = MenuBar::Instance(World())) bar->ShowLoadMenuPanel();
        // "Connecting…" gives way to the menu's boards, as after New Match, and the player is
        // told why the level page came instead of a match.
        if (GameView* view = GameView::Instance(World())) view->ShowMainMenuPanel();
        TelvarEngine::Toast::MakeText(World(), GetValueOf(World(), "NoMatchToJoin"), TelvarEngine::Toast::LENGHT_LONG);
        Model().ChangeGameState(std::make_unique<LoadingGameState>());
        return;
    }
    _isRetrying = true;
}

void ConnectingGameState::ConnectFailed() {
    if (GameController* controller = GameController::Instance(World())) controller->OnRoomOperationFailed();
}

std::string ConnectingGameState::PlayerName(const engine::World& world) {
    if (const LobbyMgr* lobby = LobbyMgr::Instance(world); lobby && !lobby->accounts.empty()) {
        return lobby->accounts.front().name;
    }
    return "YOU";
}

// Takes the lowest seat that no listed player holds: if someone has 0, the local player gets 1,
// and with both taken it falls back to 0. Without a client or local player nothing is published.
void ConnectingGameState::SetPlayerData() {
    rooms::Client* client = rooms::Client::Of(World());
    if (!client || !client->LocalPlayer()) return;
    std::vector<int> seats{0, 1};
    for (const rooms::Player* player : client->PlayerList()) {
        const rooms::Value* position = player->CustomProperties().Get(PlayerProperty::Position);
        // A player whose position is not set yet, or is not an integer, blocks no seat.
        if (!position || !position->IsInt()) continue;
        std::erase(seats, static_cast<int>(position->AsInt()));
    }
    const std::string name = PlayerName(World());
    rooms::Player* local = client->LocalPlayer();
    const int seat = seats.empty() ? 0 : seats.front();
    // Round score and points are zeroed along with the seat, so values from an earlier room do not
    // carry over.
    local->SetCustomProperties(rooms::Table{{PlayerProperty::Position, seat}, {PlayerProperty::RoundScore, 0}, {PlayerProperty::RoundPoint, 0}, {PlayerProperty::Name, name}});
    engine::Log("{0}", seat);
    engine::Log("LocalPlayer.ActorNumber: {0}", local->ActorNumber());
}

}  // namespace tower
