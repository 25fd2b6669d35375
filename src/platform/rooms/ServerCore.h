#pragma once
// The room server's rules, apart from the network: sessions, rooms, actors, properties, events,
// remote calls, networked objects and pose relay. The ENet Server feeds it; tests may too.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Message.h"
#include "ServerRoom.h"
#include "ThrottledLog.h"
#include "ServerSettings.h"
#include "ServerTransport.h"

namespace rooms {

class ServerCore {
public:
    ServerCore(ServerSettings settings, ServerTransport& transport);

    /// `address` (the peer's IP) is charged with the rooms the session creates.
    void OnConnected(int session, std::string address = {});
    void OnReceived(int session, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void OnDisconnected(int session);
    /// Expires inactive actors and empty rooms.
    void Tick();

    size_t RoomCount() const { return rooms.size(); }
    size_t SessionCount() const { return sessions.size(); }
    const ServerRoom* FindRoom(const std::string& name) const;
    const ServerSettings& Settings() const { return settings; }
    /// What the rooms hold in cached events and networked objects, as charged to their budgets.
    size_t HeldBytes() const;
    /// By game version: rooms that a join random would seat a player in now.
    std::map<std::string, int> WaitingRooms() const;

private:
    struct Session {
        int id = 0;
        std::string address;
        bool welcomed = false;
        std::string appVersion;
        std::string nickName;
        std::string room;  ///< empty outside a room
        int actor = 0;
        double tokens = 0.0;
        double lastRefill = 0.0;
        double lastHeard = 0.0;  ///< when its last message arrived
        int roomsOpen = 0;       ///< rooms it created that are still open
    };

    double Now() const;
    bool TakeToken(Session& session);
    void Handle(Session& session, const Message& message, std::uint8_t channel);
    void HandleHello(Session& session, const Message& message);
    /// True when the session may open one more room; answers the refusal itself.
    bool MayOpenRoom(const Session& session, const Message& message);
    /// An active member has been heard from lately: someone is there to play with.
    bool HasWaitingPlayer(const ServerRoom& room, double now) const;
    void HandleJoinRandom(Session& session, const Message& message);
    /// On a matchmaker: sends the client on to the server placement chose, or refuses.
    void Redirect(Session& session, const Message& message);
    void HandleCreateRoom(Session& session, const Message& message);
    void HandleJoinRoom(Session& session, const Message& message);
    void HandleLeaveRoom(Session& session, const Message& message);
    void HandleSetProperties(Session& session, ServerRoom& room, const Message& message);
    void HandleRaiseEvent(Session& session, ServerRoom& room, const Message& message);
    void HandleInstantiate(Session& session, ServerRoom& room, const Message& message);
    void HandleDestroy(Session& session, ServerRoom& room, const Message& message);
    void HandleTransferOwnership(Session& session, ServerRoom& room, const Message& message);
    void HandleRpc(Session& session, ServerRoom& room, const Message& message);
    void HandlePose(Session& session, ServerRoom& room, const Message& message, std::uint8_t channel);

    void AddActor(Session& session, ServerRoom& room, const Table& properties, bool created);
    void Reactivate(Session& session, ServerRoom& room, ServerActor& actor);
    void SendJoined(Session& session, const ServerRoom& room, const ServerActor& actor, bool created);
    /// Takes the session's actor out of its room, leaving its seat inactive when asked and allowed.
    void LeaveCurrentRoom(Session& session, bool becomeInactive);
    void RemoveActor(ServerRoom& room, int actorNumber);
    void SwitchMasterIfGone(ServerRoom& room);
    void CloseRoomIfDone(const std::string& name);
    void Close(Session& session, DisconnectCause cause, const std::string& why);

    ServerRoom* RoomOf(const Session& session);
    std::string NewRoomName();
    void Fail(const Session& session, Op op, short code, const std::string& text, int viewId = 0);
    void SendTo(int session, const Message& message);
    /// To every active actor of the room except `exceptActor` (0 for nobody).
    void SendToRoom(const ServerRoom& room, const Message& message, int exceptActor,
                    std::uint8_t channel = kReliableChannel, bool reliable = true);
    void SendToActor(const ServerRoom& room, int actor, const Message& message);
    static Table PlayerTable(const ServerActor& actor);
    static Table ObjectTable(const ServerObject& object);

    ServerSettings settings;
    ServerTransport& transport;
    std::map<int, Session> sessions;
    std::map<std::string, std::unique_ptr<ServerRoom>> rooms;
    std::vector<std::string> roomOrder;  ///< creation order, for join random
    std::map<std::string, int> roomsByAddress;  ///< open rooms per creator address
    ThrottledLog refusals;
    std::mt19937_64 random;
    DecodeLimits limits;
    Bytes scratch;
    // Far in the past, so the first comparison with a clock that starts at 0 already shows a huge
    // gap.
    double lastTick = -1e9;
};

}  // namespace rooms
