#pragma once
// The game's contact with the room service: connecting, the room events of the match, and the
// membership and matchmaking reports turned into events for the game.

#include <string>

#include "platform/engine/core/Event.h"
#include "NetworkEvent.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/rooms/Callbacks.h"

namespace rooms {
// Only pointers to these types appear below, so forward declarations are enough.
class Client;
class Player;
}  // namespace rooms

namespace tower {

class Connection;

class NetworkController final : public engine::Component,
                                public rooms::MatchmakingCallbacks,
                                public rooms::InRoomCallbacks,
                                public rooms::EventCallback {
public:
    static constexpr const char* NETCODE_VERSION = "1.0";
    static constexpr int MAX_PLAYERS = 2;

    static NetworkController* Instance(const engine::World& world);

    engine::Event<> OnGameConnected;
    engine::Event<> OnUpdateScore;
    engine::Event<rooms::Player*> OnSomePlayerConnected;
    engine::Event<rooms::Player*> OnSomePlayerDisconnected;
    /// Another player's connection dropped (false; its seat waits) or it rejoined (true).
    engine::Event<rooms::Player*, bool> OnSomePlayerActivityChanged;
    engine::Event<int, bool> OnPlayerObjectHit;
    engine::Event<rooms::Player*> OnRoundEnded;
    engine::Event<short, std::string> onJoinRandomFailed;
    /// Connecting to the service or creating the room failed.
    engine::Event<> onConnectFailed;

    void StartMultiplayerGame();
    void StartNewGame();
    void ReConnect();
    void EndMultiplayerGame();
    void LeaveGame();
    void NotifyToUpdateScore();
    void NotifyObjectHit(int playerID, bool positive);
    void NotifyRoundEnded(const rooms::Player* winningPlayer);
    /// Raises the last round's end again (after a rejoin, when it may have been lost on the way).
    void NotifyRoundEndedAgain();
    void NotifyGameEnded();
    void NotifyChangeToPlayingState();
    void NotifyChangeToScoringingState();
    void NotifyChangeToFinishedState();

    void OnEvent(const rooms::EventData& event) override;
    void OnPlayerEnteredRoom(rooms::Player* player) override;
    void OnPlayerLeftRoom(rooms::Player* player) override;
    void OnPlayerActivityChanged(rooms::Player* player, bool active) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnJoinRandomFailed(short returnCode, const std::string& message) override;
    void OnCreateRoomFailed(short returnCode, const std::string& message) override;
    void OnJoinRoomFailed(short returnCode, const std::string& message) override;
    void OnLeftRoom() override {}
    void OnDisconnected(rooms::DisconnectCause cause);

    rooms::Client* Client() const;
    // Null until Awake has run, and afterwards if no Connection was found.
    Connection* GetConnection() const { return _connection.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Raise(NetworkEvent code, const rooms::Value& content, bool toAll);

    engine::Ref<Connection> _connection;
    int lastRoundWinner = 0;  ///< actor number of the last round's winner this client raised; 0 the robot
};

}  // namespace tower
