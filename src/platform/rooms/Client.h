#pragma once
// The room client: connection, matchmaking, room players and properties, events, networked
// objects, remote calls and pose sync. A WorldSystem whose Dispatch() calls Service(), so every
// callback runs on the main thread in the frame loop; tests may call Service() themselves.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Callbacks.h"
#include "ClientSettings.h"
#include "EnetHost.h"
#include "Message.h"
#include "NetworkView.h"
#include "Player.h"
#include "RoomOptions.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"

namespace rooms {

class Server;

enum class ClientState { Disconnected, Connecting, Handshaking, ConnectedToMaster, Joining, Joined, Leaving, Disconnecting };

class Client final : public engine::WorldSystem {
public:
    explicit Client(engine::World& world);
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// The client system of a world, or nullptr.
    static Client* Of(const engine::World& world) { return world.GetSystem<Client>(); }

    /// Starts connecting; OnConnectedToMaster follows. With no server host in the settings, a
    /// room server is started inside this client on a free loopback port.
    /// While an earlier link is still closing, the new one starts once it has closed.
    bool Connect(const ClientSettings& settings, const std::string& appVersion);
    /// Closes the link once what is queued on it has been delivered (cut after two seconds).
    void Disconnect();
    /// Leaves the room for good (its seat freed at once, no rejoin), then disconnects.
    void LeaveAndDisconnect();
    /// The program ends: leaves the room for good and waits up to `grace` for the server to take
    /// the leave and the messages before it. No callback runs.
    void Close(std::chrono::milliseconds grace);
    /// After a lost connection: connects again and takes the old seat of the last room back.
    /// True when the request could be sent.
    bool ReconnectAndRejoin();

    ClientState State() const { return state; }
    /// The server accepted the handshake (in a room or not).
    bool IsConnected() const;
    /// Connected and no room operation under way.
    bool IsConnectedAndReady() const { return state == ClientState::ConnectedToMaster || state == ClientState::Joined; }
    bool InRoom() const { return state == ClientState::Joined; }
    bool IsMasterClient() const { return InRoom() && masterActor == localPlayer->ActorNumber(); }
    const std::string& AppVersion() const { return appVersion; }
    /// The server of this connection: the configured one, or the one a matchmaker sent us to.
    const Endpoint& ConnectedServer() const { return connectedTo; }
    /// The in-process server when Connect started one.
    Server* EmbeddedServer() const { return embedded.get(); }

    bool JoinRandomRoom();
    bool CreateRoom(const RoomOptions& options, const std::string& name = "");
    bool JoinRoom(const std::string& name);
    /// Leaves the room; with becomeInactive the seat waits for a rejoin as long as the room allows.
    bool LeaveRoom(bool becomeInactive = true);
    const RoomInfo& CurrentRoom() const { return room; }

    Player* LocalPlayer() const { return localPlayer.get(); }
    /// The active players of the room, by ascending actor number; with `withInactive` also those
    /// whose seat waits for their rejoin.
    std::vector<Player*> PlayerList(bool withInactive = false) const;
    Player* GetPlayer(int actorNumber) const;
    Player* MasterClient() const { return GetPlayer(masterActor); }
    /// The player with the next higher actor number after `actorNumber`, wrapping to the lowest;
    /// nullptr when the room holds fewer than two players.
    Player* NextPlayer(int actorNumber) const;

    bool RaiseEvent(std::uint8_t code, const Value& content, ReceiverGroup receivers = ReceiverGroup::Others,
                    bool cache = false, bool reliable = true);

    /// Creates the template on every peer, owned by the local player; nullptr outside a room or
    /// when the template is unknown.
    engine::GameObject* Instantiate(std::string_view templateName, engine::Vector3 position,
                                    const engine::Quaternion& rotation, int group = 0, const Value& data = {});
    /// Destroys a networked object on every peer (its owner or the master client only).
    bool Destroy(engine::GameObject* object);
    NetworkView* GetView(int viewId) const;

    void AddCallbackTarget(CallbackTarget* target);
    void RemoveCallbackTarget(CallbackTarget* target);

    /// Sends and receives; every callback runs from here.
    void Service();
    void Dispatch(engine::World& world) override;
    /// Sends the observed state of owned views when a send interval has passed.
    void SyncPoses(double unscaledTime);

private:
    friend class NetworkView;
    friend class Player;

    /// Connects to `target`; an empty host starts (or reuses) the room server inside this client.
    bool StartConnect(Endpoint target);
    /// Connect's work once no link is open.
    bool ConnectAfresh();
    Endpoint ConfiguredServer() const { return Endpoint{settings.serverHost, settings.serverPort}; }
    void Send(const Message& message, std::uint8_t channel = kReliableChannel, bool reliable = true);
    void HandleReceive(std::span<const std::uint8_t> bytes);
    void HandleDisconnect(std::uint32_t data);
    void HandleMessage(const Message& message);
    void OnWelcome();
    /// The matchmaker names the server for the pending join random or create: ask again there.
    void OnRedirect(const Message& message);
    void OnJoined(const Message& message);
    void OnFailed(const Message& message);
    void OnLeft();
    void OnPlayerEntered(const Message& message);
    void OnPlayerLeft(const Message& message);
    void OnMasterChanged(const Message& message);
    void OnPropertiesChanged(const Message& message);
    void OnEventMessage(const Message& message);
    void OnPoseUpdate(const Message& message);
    /// Creates a networked object from its table; `announce` (own objects) is sent once it exists.
    NetworkView* Spawn(const Table& object, bool snap, const Message* announce);
    void ClearRoom();
    /// Matches the rejoined room's players and objects with the ones kept since the drop.
    void ResumeRoom(const Message& joined);
    Player& AddRemotePlayer(const Table& player);
    int NextViewId();

    // Used by NetworkView and Player.
    void RegisterSceneView(NetworkView* view);
    void ForgetView(NetworkView* view);
    void SendRpc(const NetworkView& view, std::string_view method, RpcTarget target, const Array& args);
    void SendOwnership(const NetworkView& view, int actor);
    void SendProperties(const Player& player, const Table& changes);
    int SceneOwner(int viewId) const;

    template <class I, class F>
    void Notify(F&& call) {
        const auto targets = callbackTargets;
        for (CallbackTarget* t : targets) {
            if (std::find(callbackTargets.begin(), callbackTargets.end(), t) == callbackTargets.end()) continue;
            if (auto* i = dynamic_cast<I*>(t)) call(*i);
        }
    }

    engine::World& world;
    EnetLibrary library;
    ClientSettings settings;
    std::string appVersion;
    std::unique_ptr<Server> embedded;
    EnetHostPtr host;
    ENetPeer* peer = nullptr;
    ClientState state = ClientState::Disconnected;
    bool disconnectRequested = false;
    double closeDeadline = 0.0;          ///< steady seconds: a closing link is cut then
    bool connectWhenClosed = false;      ///< Connect was asked while the link was closing
    bool pendingRejoin = false;
    /// After a dropped connection: the room's players and objects stay, to be matched up again
    /// by a rejoin rather than made anew.
    bool suspended = false;
    Op pendingOp = Op::Hello;
    Message pendingRequest{Op::Hello, {}};  ///< the matchmaking request, sent again after a redirect
    bool redirecting = false;
    Endpoint connectedTo;  ///< the server of this connection
    Endpoint roomServer;   ///< the server of the last room, where a rejoin goes
    RoomInfo room;
    std::string lastRoom;
    int lastActor = 0;
    std::int64_t lastToken = 0;
    std::unique_ptr<Player> localPlayer;
    std::map<int, std::unique_ptr<Player>> players;  ///< remote players
    int masterActor = 0;
    std::map<int, engine::Ref<NetworkView>> views;
    std::map<int, int> sceneOwners;
    int nextViewSuffix = 1;
    std::vector<CallbackTarget*> callbackTargets;
    double lastPoseSend = -1.0;
    double lastSend = 0.0;  ///< steady seconds; silence in a room is broken by a keep-alive
    DecodeLimits limits;
    Bytes scratch;
};

}  // namespace rooms
