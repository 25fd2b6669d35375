#pragma once
// A real room server on a free loopback port with a manual clock, and clients that each own a
// World, plus a raw ENet peer for sending bytes the client library never would.

#include <enet/enet.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/rooms/Client.h"
#include "platform/rooms/Server.h"

namespace rooms::test {

/// Writes every report it receives as a short line, e.g. "joinRandomFailed 101 No match found".
class Recorder : public ConnectionCallbacks, public MatchmakingCallbacks, public InRoomCallbacks, public EventCallback {
public:
    void OnConnectedToMaster() override { lines.push_back("connectedToMaster"); }
    void OnDisconnected(DisconnectCause cause) override { lines.push_back("disconnected " + std::string(ToString(cause))); }
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnCreateRoomFailed(short code, const std::string& text) override { Failed("createFailed", code, text); }
    void OnJoinRoomFailed(short code, const std::string& text) override { Failed("joinFailed", code, text); }
    void OnJoinRandomFailed(short code, const std::string& text) override { Failed("joinRandomFailed", code, text); }
    void OnLeftRoom() override { lines.push_back("leftRoom"); }
    void OnPlayerEnteredRoom(Player* p) override { lines.push_back("entered " + std::to_string(p->ActorNumber())); }
    void OnPlayerLeftRoom(Player* p) override { lines.push_back("playerLeft " + std::to_string(p->ActorNumber())); }
    void OnPlayerPropertiesUpdate(Player* p, const Table&) override { lines.push_back("props " + std::to_string(p->ActorNumber())); }
    void OnMasterClientSwitched(Player* p) override { lines.push_back("master " + std::to_string(p ? p->ActorNumber() : 0)); }
    void OnEvent(const EventData& e) override {
        lines.push_back("event " + std::to_string(e.code) + " from " + std::to_string(e.sender));
        events.push_back(e);
    }

    bool Has(const std::string& line) const;
    int Count(const std::string& line) const;

    std::vector<std::string> lines;
    std::vector<EventData> events;

private:
    void Failed(const char* what, short code, const std::string& text) {
        lines.push_back(std::string(what) + " " + std::to_string(code) + " " + text);
    }
};

struct Peer {
    explicit Peer(const std::string& name);
    engine::World world;
    Client* client = nullptr;
    Recorder recorder;
    std::string name;
};

class Harness {
public:
    explicit Harness(ServerSettings settings = {});

    /// A client with a recorder registered, connected to the server, ready for matchmaking.
    Peer& AddPeer(const std::string& appVersion = "1.0");
    ClientSettings Settings() const;
    /// Services the server and steps every peer's world until `done` or ~3 s of real time.
    bool PumpUntil(const std::function<bool()>& done, int maxRounds = 3000);
    /// A few rounds with no condition, to let stray traffic arrive.
    void Pump(int rounds = 30);
    /// Creates a room on `a` and joins `others` to it by name.
    void MakeRoom(Peer& a, std::vector<Peer*> others, RoomOptions options = {});
    /// Actor 1 (`a`) raises event `round` to actor 2 (`b`) and hears its answer: the room still works.
    bool RoomStillWorks(Peer& a, Peer& b, int round);

    Server server;
    double now = 100.0;  ///< the server's clock, seconds
    double keepAliveSeconds = 5.0;  ///< of the clients added from now on
    std::vector<std::unique_ptr<Peer>> peers;
};

/// An ENet client host with `peers` slots bound to `from` (any address when null).
EnetHostPtr BoundHost(const char* from, size_t peers);

/// A bare ENet peer that sends whatever bytes a test gives it.
class RawPeer {
public:
    /// Connects from `from` (a loopback address such as 127.0.0.2), or from any address.
    explicit RawPeer(std::uint16_t port, const char* from = nullptr);
    ~RawPeer();
    void Send(const Bytes& bytes, std::uint8_t channel = kReliableChannel);
    void Send(const Message& message) { Send(EncodeMessage(message)); }
    /// Services the peer once; decoded messages land in `received`.
    void Service();
    bool connected = false;
    bool disconnected = false;
    std::uint32_t disconnectData = 0;
    std::vector<Message> received;

private:
    EnetHostPtr host;
    ENetPeer* peer = nullptr;
};

}  // namespace rooms::test
