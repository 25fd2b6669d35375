#pragma once
// Hostile room-service peers from another loopback address (127.0.0.2), for tests that show a
// real match is not disturbed: rooms made and left empty, room spam, connection spam.

#include <enet/enet.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/rooms/EnetHost.h"
#include "platform/rooms/Message.h"

namespace e2e {

class HostilePeers {
public:
    HostilePeers(std::uint16_t roomsPort, std::string appVersion);
    ~HostilePeers();
    HostilePeers(const HostilePeers&) = delete;
    HostilePeers& operator=(const HostilePeers&) = delete;

    /// Makes `count` rooms of the game's version and leaves them empty; false when not all were made.
    bool MakeEmptyRooms(int count);
    /// From now on, in the background: 200 connection attempts, and a peer that creates rooms
    /// filled with cached events until the server refuses.
    void StartSpam();
    /// Connections the server accepted, the first peer's included.
    int Connected() const { return connected; }

private:
    void Service(int timeoutMs);
    void Send(ENetPeer* peer, const rooms::Message& message);
    bool WaitFor(const std::atomic<int>& counter, int atLeast);

    rooms::EnetLibrary library;
    rooms::EnetHostPtr host;
    ENetAddress server{};
    std::string appVersion;
    ENetPeer* maker = nullptr;
    ENetPeer* spammer = nullptr;
    std::atomic<int> connected{0};
    std::atomic<int> left{0};
    std::atomic<bool> stop{false};
    std::thread spam;
};

}  // namespace e2e
