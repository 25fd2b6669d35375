#pragma once
// The connection-level steps with the room service: connect, then join a random room or create
// one; leave; disconnect. Forwards the service's connection reports to the NetworkController.
// The local player's name goes with the join and again when this device's account arrives later.

#include "platform/engine/core/Component.h"
#include "platform/rooms/Callbacks.h"
#include "platform/rooms/ClientSettings.h"

namespace rooms {
class Client;
}

namespace tower {

class Connection final : public engine::Component,
                         public rooms::ConnectionCallbacks,
                         public rooms::MatchmakingCallbacks {
public:
    bool toJoinRoom = true;
    /// Where the room service is; an empty host starts one inside this client.
    rooms::ClientSettings settings;
    /// How long the room keeps the seat of a player whose connection dropped, for its rejoin.
    int playerTtlMs = 20000;

    void Init() {}
    void Connect(bool autoJoin);
    void Disconnect();
    void Leave();

    void OnConnectedToMaster() override;
    void OnJoinRandomFailed(short returnCode, const std::string& message) override;
    void OnDisconnected(rooms::DisconnectCause cause) override;
    void OnLeftRoom() override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    rooms::Client* Client() const;
    /// The account's name in place of the stand-in the join carried, for the others' banners.
    void OnAccountArrived();
};

}  // namespace tower
