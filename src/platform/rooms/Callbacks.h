#pragma once
// Interfaces of the client's reports, delivered from Client::Service() on the main thread.
// A target implements any of them and registers with Client::AddCallbackTarget.

#include <string>

#include "Protocol.h"
#include "Value.h"

namespace rooms {

class Player;

class CallbackTarget {
public:
    virtual ~CallbackTarget() = default;
};

class ConnectionCallbacks : public virtual CallbackTarget {
public:
    /// The transport is up (the handshake follows).
    virtual void OnConnected() {}
    /// The server accepted the handshake: ready for matchmaking. Also reported after leaving a room.
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};

class MatchmakingCallbacks : public virtual CallbackTarget {
public:
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(short /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(short /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(short /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
};

class InRoomCallbacks : public virtual CallbackTarget {
public:
    virtual void OnPlayerEnteredRoom(Player* /*newPlayer*/) {}
    virtual void OnPlayerLeftRoom(Player* /*otherPlayer*/) {}
    virtual void OnPlayerPropertiesUpdate(Player* /*target*/, const Table& /*changedProps*/) {}
    virtual void OnMasterClientSwitched(Player* /*newMasterClient*/) {}
    /// A player's connection dropped (its seat waits) or it rejoined into that seat.
    virtual void OnPlayerActivityChanged(Player* /*player*/, bool /*active*/) {}
};

struct EventData {
    std::uint8_t code = 0;
    int sender = 0;  ///< actor number of the raiser
    Value customData;
};

class EventCallback : public virtual CallbackTarget {
public:
    virtual void OnEvent(const EventData& event) = 0;
};

}  // namespace rooms
