/*
 * Links the game with the room: notices from the game go out as room events, and events and
 * membership reports come back as local events or state changes. The Notify methods send through
 * Raise, and OnEvent on the receiving clients decodes the same code and content. Notices raised to
 * all also reach the sender, which then reacts in OnEvent like the others; the three state changes
 * go to the other clients only. Connecting and leaving are handed to the Connection that Awake
 * finds on the same object.
 */
#include "NetworkController.h"

#include "Connection.h"
#include "game/FinishedGameState.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/PlayingGameState.h"
#include "platform/engine/core/SceneInstances.h"
#include "game/ScoringGameState.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "platform/rooms/RpcArgs.h"

namespace tower {

// Finds the controller that Awake registered, so it depends on Awake having run.
NetworkController* NetworkController::Instance(const engine::World& world) {
    return engine::SceneInstances::Get<NetworkController>(world);
}

rooms::Client* NetworkController::Client() const { return rooms::Client::Of(GetWorld()); }

void NetworkController::Awake() {
    engine::SceneInstances::Register(this);
    _connection = GetComponent<Connection>();
}

void NetworkController::OnEnable() {
    if (rooms::Client* client = Client()) client->AddCallbackTarget(this);
}

void NetworkController::OnDisable() {
    if (rooms::Client* client = Client()) client->RemoveCallbackTarget(this);
}

void NetworkController::StartMultiplayerGame() {
    if (!_connection) return;
    _connection->Init();
    _connection->Connect(true);
}

void NetworkController::StartNewGame() {
    if (!_connection) return;
    _connection->Init();
    // Passing false makes Connection create a room instead of joining a random one.
    _connection->Connect(false);
}

void NetworkController::ReConnect() {
    if (_connection) _connection->Connect(true);
}

void NetworkController::EndMultiplayerGame() {
    if (_connection) _connection->Disconnect();
}

void NetworkController::LeaveGame() {
    if (_connection) _connection->Leave();
}

void NetworkController::Raise(NetworkEvent code, const rooms::Value& content, bool toAll) {
    rooms::Client* client = Client();
    // Outside a room the notice is dropped, not queued for later.
    if (!client || !client->InRoom()) return;
    client->RaiseEvent(static_cast<std::uint8_t>(code), content,
                       toAll ? rooms::ReceiverGroup::All : rooms::ReceiverGroup::Others, false, true);
}

void NetworkController::NotifyToUpdateScore() { Raise(NetworkEvent::UPDATE_SCORE, {}, true); }

void NetworkController::NotifyObjectHit(int playerID, bool positive) {
    // Key 0 holds the player and key 1 the flag, and OnEvent reads them by the same keys: a call
    // with 2 and true arrives as OnPlayerObjectHit(2, true).
    Raise(NetworkEvent::TRAP_HIT, rooms::Table{{0, playerID}, {1, positive}}, true);
}

void NetworkController::NotifyRoundEnded(const rooms::Player* winningPlayer) {
    // Kept as a number rather than a pointer, so the winner can be looked up afresh when the end
    // is raised again.
    lastRoundWinner = rooms::ActorNumberOf(winningPlayer);
    Raise(NetworkEvent::ROUND_ENDED, rooms::ArgCodec<const rooms::Player*>::To(winningPlayer), true);
}

// Until this client has raised a round's end the number is still 0, which reads the same as a win
// by the robot.
void NetworkController::NotifyRoundEndedAgain() {
    const rooms::Client* client = Client();
    NotifyRoundEnded(client ? client->GetPlayer(lastRoundWinner) : nullptr);
}

void NetworkController::NotifyGameEnded() { Raise(NetworkEvent::GAME_ENDED, {}, true); }

void NetworkController::NotifyChangeToPlayingState() { Raise(NetworkEvent::TO_PLAYING_STATE, {}, false); }

void NetworkController::NotifyChangeToScoringingState() { Raise(NetworkEvent::TO_SCORING_STATE, {}, false); }

void NetworkController::NotifyChangeToFinishedState() { Raise(NetworkEvent::TO_FINISHED_STATE, {}, false); }

void NetworkController::OnEvent(const rooms::EventData& event) {
    GameModel* model = GameModel::Instance(GetWorld());
    switch (static_cast<NetworkEvent>(event.code)) {
        case NetworkEvent::UPDATE_SCORE:
            OnUpdateScore.Invoke();
            break;
        case NetworkEvent::TRAP_HIT: {
            const rooms::Table* table = event.customData.AsTable();
            const rooms::Value* id = table ? table->Get(0) : nullptr;
            const rooms::Value* positive = table ? table->Get(1) : nullptr;
            // Content of the wrong shape is dropped before it reaches the listeners.
            if (!id || !positive || !id->IsInt() || !positive->IsBool()) return;
            OnPlayerObjectHit.Invoke(static_cast<int>(id->AsInt()), positive->AsBool());
            break;
        }
        case NetworkEvent::ROUND_ENDED: {
            const auto winner = rooms::ArgCodec<rooms::Player*>::From(event.customData, Client());
            // Listeners get nullptr both for a round without a winning player and for content that
            // does not decode.
            OnRoundEnded.Invoke(winner ? *winner : nullptr);
            break;
        }
        case NetworkEvent::GAME_ENDED:
            // GAME_ENDED is raised to all, so the client that ended the game leaves by this path
            // too.
            if (GameController* controller = GameController::Instance(GetWorld())) controller->LeaveMatch();
            break;
        case NetworkEvent::TO_PLAYING_STATE:
            // Each receiving client builds its own state object; without a model the change is
            // skipped.
            if (model) model->ChangeGameState(std::make_unique<PlayingGameState>());
            break;
        case NetworkEvent::TO_SCORING_STATE:
            if (model) model->ChangeGameState(std::make_unique<ScoringGameState>());
            break;
        case NetworkEvent::TO_FINISHED_STATE:
            if (model) model->ChangeGameState(std::make_unique<FinishedGameState>());
            break;
        default:
            break;
    }
}

void NetworkController::OnPlayerEnteredRoom(rooms::Player* player) {
    if (player && player->HasRejoined()) return;  // back in its seat: OnSomePlayerActivityChanged
    OnSomePlayerConnected.Invoke(player);
}

void NetworkController::OnPlayerLeftRoom(rooms::Player* player) {
    if (player && player->IsInactive()) return;  // its seat waits: OnSomePlayerActivityChanged
    NotifyToUpdateScore();
    OnSomePlayerDisconnected.Invoke(player);
}

void NetworkController::OnPlayerActivityChanged(rooms::Player* player, bool active) {
    OnSomePlayerActivityChanged.Invoke(player, active);
}

void NetworkController::OnCreatedRoom() { engine::Log("Called on created room"); }

void NetworkController::OnJoinedRoom() {
    if (GameController* controller = GameController::Instance(GetWorld())) {
        // A rejoin is handled before OnGameConnected is invoked, so listeners run after the
        // controller has dealt with it.
        if (controller->IsRejoining()) controller->OnRejoined();
    }
    OnGameConnected.Invoke();
    NotifyToUpdateScore();
}

void NetworkController::OnJoinRandomFailed(short returnCode, const std::string& message) {
    onJoinRandomFailed.Invoke(returnCode, message);
}

void NetworkController::OnCreateRoomFailed(short /*returnCode*/, const std::string& /*message*/) {
    onConnectFailed.Invoke();
}

void NetworkController::OnJoinRoomFailed(short /*returnCode*/, const std::string& /*message*/) {
    GameController* controller = GameController::Instance(GetWorld());
    // Matters only during a rejoin; a failed random join is reported through OnJoinRandomFailed
    // instead.
    if (controller && controller->IsRejoining()) controller->OnRoomOperationFailed();
}

// Not a service callback of this class: Connection receives the report and calls it.
void NetworkController::OnDisconnected(rooms::DisconnectCause cause) {
    if (GameController* controller = GameController::Instance(GetWorld())) controller->OnDisconnected(cause);
}

}  // namespace tower
