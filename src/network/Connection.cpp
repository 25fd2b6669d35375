/*
 * Takes the local client from no connection into a room, in two steps. Connect stores whether to
 * join or create and starts the connection; OnConnectedToMaster acts on that choice once the
 * client is ready. While enabled, the component is a callback target of the client, and it passes
 * failed joins, disconnects and departures on to the NetworkController.
 */
#include "Connection.h"

#include "NetworkController.h"
#include "game/ConnectingGameState.h"
#include "game/PlayerProperties.h"
#include "lobby/LobbyMgr.h"
#include "platform/engine/core/World.h"
#include "platform/rooms/Client.h"
#include "platform/rooms/RoomOptions.h"

namespace tower {

rooms::Client* Connection::Client() const { return rooms::Client::Of(GetWorld()); }

void Connection::OnEnable() {
    if (rooms::Client* client = Client()) client->AddCallbackTarget(this);
}

void Connection::OnDisable() {
    if (rooms::Client* client = Client()) client->RemoveCallbackTarget(this);
}

void Connection::Start() {
    if (LobbyMgr* lobby = LobbyMgr::Instance(GetWorld())) lobby->OnAccountGetted.Add(this, &Connection::OnAccountArrived);
}

void Connection::OnDestroy() {
    if (LobbyMgr* lobby = LobbyMgr::Instance(GetWorld())) lobby->OnAccountGetted.Remove(this, &Connection::OnAccountArrived);
}

// Outside a room there is nothing to correct, since OnConnectedToMaster puts the name of that
// moment into the join itself. An unchanged name is not sent again.
void Connection::OnAccountArrived() {
    rooms::Client* client = Client();
    if (!client || !client->InRoom() || !client->LocalPlayer()) return;
    const std::string name = ConnectingGameState::PlayerName(GetWorld());
    const rooms::Value* shown = client->LocalPlayer()->CustomProperties().Get(PlayerProperty::Name);
    if (shown && shown->IsString() && shown->AsString() == name) return;
    client->LocalPlayer()->SetCustomProperties(rooms::Table{{PlayerProperty::Name, name}});
}

void Connection::Connect(bool autoJoin) {
    // Kept in a field because the choice is needed later, in OnConnectedToMaster.
    toJoinRoom = autoJoin;
    rooms::Client* client = Client();
    if (!client) return;
    if (client->IsConnected()) {
        // The connection already exists, so the step that normally waits for the service's report
        // is run directly.
        OnConnectedToMaster();
        return;
    }
    if (!client->Connect(settings, NetworkController::NETCODE_VERSION)) {
        if (NetworkController* network = NetworkController::Instance(GetWorld())) network->onConnectFailed.Invoke();
    }
}

void Connection::Disconnect() {
    // Leaving the match frees the seat at once; only a dropped connection keeps it for a rejoin.
    if (rooms::Client* client = Client()) client->LeaveAndDisconnect();
}

void Connection::Leave() {
    if (rooms::Client* client = Client()) client->LeaveRoom(true);
}

void Connection::OnConnectedToMaster() {
    rooms::Client* client = Client();
    // Connect can call this while the client is in a room or not yet ready; no join or create is
    // started then.
    if (!client || client->InRoom() || !client->IsConnectedAndReady()) return;
    // The name travels with the join, so the master's greeting can show it.
    client->LocalPlayer()->CustomProperties().Set(PlayerProperty::Name, ConnectingGameState::PlayerName(GetWorld()));
    if (toJoinRoom) {
        client->JoinRandomRoom();
        return;
    }
    rooms::RoomOptions options;
    options.maxPlayers = NetworkController::MAX_PLAYERS;
    options.isVisible = true;
    options.isOpen = true;
    // The default of 20000 ms gives a dropped player 20 seconds to come back.
    options.playerTtlMs = playerTtlMs;
    options.emptyRoomTtlMs = 0;
    options.cleanupCacheOnLeave = true;
    options.broadcastPropsChangeToAll = true;
    client->CreateRoom(options);
}

// No room is created here; what follows a failed random join is left to the controller's
// listeners.
void Connection::OnJoinRandomFailed(short returnCode, const std::string& message) {
    if (NetworkController* network = NetworkController::Instance(GetWorld())) {
        network->OnJoinRandomFailed(returnCode, message);
    }
}

void Connection::OnDisconnected(rooms::DisconnectCause cause) {
    if (NetworkController* network = NetworkController::Instance(GetWorld())) network->OnDisconnected(cause);
}

void Connection::OnLeftRoom() {
    if (NetworkController* network = NetworkController::Instance(GetWorld())) network->OnLeftRoom();
}

}  // namespace tower
