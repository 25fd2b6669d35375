// Round trip through the room server (client A raises an event to others, B answers, A hears it)
// beside the same trip through a bare ENet relay that forwards each packet to the other peer.
// Both set-ups run at once, each server and each answering peer on its own thread, and the
// trips alternate between them in batches, so both see the same machine. Prints one markdown row.

#include <enet/enet.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "BenchStats.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "platform/rooms/Server.h"

namespace rooms::bench {
namespace {

// Batch 0 is an extra warm-up, so 12 batches of 250 give 3000 samples for each set-up.
constexpr int kBatches = 12;
constexpr int kTripsPerBatch = 250;

// Client B's answer: sends each event back with its code and data unchanged. It runs on whichever
// thread services the client.
class Echo : public EventCallback {
public:
    explicit Echo(Client& c) : client(c) {}
    void OnEvent(const EventData& e) override { client.RaiseEvent(e.code, e.customData, ReceiverGroup::Others); }
    Client& client;
};

// Counts the answers A hears. A plain int is enough because the thread that services A is also the
// one that reads it.
class Counter : public EventCallback {
public:
    void OnEvent(const EventData&) override { ++received; }
    int received = 0;
};

// The room server with both clients in one room. After construction the server and B each belong
// to their own thread, and A belongs to the caller of Trip.
class RoomRig {
public:
    RoomRig() : server(Settings()) {
        // Port 0 lets the system pick a free port, which Connect reads back from the server.
        server.Listen("127.0.0.1", 0);
        // Has to run before the clients connect, since the waits below need a server that answers.
        serverThread = std::thread([this] {
            while (!stop) server.Service(1);
        });
        a = worldA.AddSystem<Client>(worldA);
        b = worldB.AddSystem<Client>(worldB);
        Connect(*a);
        Connect(*b);
        a->CreateRoom(RoomOptions{});
        while (!a->InRoom()) a->Service();
        b->JoinRoom(a->CurrentRoom().name);
        // A must also see B in the room: an event raised earlier could find no one to answer it,
        // and Trip would wait for nothing.
        while (!b->InRoom() || a->PlayerList().size() < 2) {
            a->Service();
            b->Service();
        }
        echo = std::make_unique<Echo>(*b);
        b->AddCallbackTarget(echo.get());
        a->AddCallbackTarget(&counter);
        // Started last, once B has joined and its callback is set, because from here on only this
        // thread services B.
        echoThread = std::thread([this] {
            while (!stop) b->Service();
        });
    }
    ~RoomRig() {
        // Both threads use the members, so they must be joined before any member is destroyed.
        stop = true;
        echoThread.join();
        serverThread.join();
    }

    // Encoded size of an event like the one Trip raises, so that the bare relay can carry packets
    // of equal length.
    size_t PacketSize() const {
        return EncodeMessage(Message{Op::RaiseEvent,
                                     {{param::Code, 1}, {param::Data, payload}, {param::Receivers, 0},
                                      {param::Cache, false}, {param::Reliable, true}}})
            .size();
    }

    double Trip() {
        // Trips run one at a time, so the first change in the count is the answer to this one.
        const int before = counter.received;
        const auto start = NowMicros();
        a->RaiseEvent(1, payload, ReceiverGroup::Others);
        while (counter.received == before) a->Service();
        return static_cast<double>(NowMicros() - start);
    }

private:
    static ServerSettings Settings() {
        ServerSettings s;
        s.messageRate = 1e6;  // the bench sends far faster than a game
        s.messageBurst = 1e6;
        return s;
    }
    void Connect(Client& client) {
        ClientSettings settings;
        settings.serverHost = "127.0.0.1";
        settings.serverPort = server.Port();
        client.Connect(settings, "bench");
        while (!client.IsConnectedAndReady()) client.Service();
    }

    Server server;
    std::atomic<bool> stop{false};
    std::thread serverThread;
    engine::World worldA;
    engine::World worldB;
    Client* a = nullptr;
    Client* b = nullptr;
    std::unique_ptr<Echo> echo;
    Counter counter;
    std::thread echoThread;
    const Value payload = Table{{0, 2}, {1, true}};
};

// ENet copies the data into the packet and owns the packet once it is queued; if queuing fails, it
// is still ours to destroy.
void SendBare(ENetPeer* peer, const std::uint8_t* data, size_t size) {
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

// The baseline: two ENet peers and a relay that passes on bytes without reading them. An ENet host
// is not thread-safe, so after construction each one is used by a single thread: hostA by the
// caller, hostB by the echo thread, relay by its own.
class BareRig {
public:
    explicit BareRig(size_t packetSize) : payload(packetSize, 0x5a) {
        // The zeroed port asks for any free one; ENet stores the port it got in relay->address.
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        relay.reset(enet_host_create(&address, 8, kChannelCount, 0, 0));
        // Must run before ConnectTo, which waits until the relay has answered the handshake.
        relayThread = std::thread([this] { Relay(); });
        a = ConnectTo(relay->address.port, hostA);
        b = ConnectTo(relay->address.port, hostB);
        // A packet that reaches the relay before it knows the second peer would have nowhere to go.
        while (connected < 2) {
            // The relay reports a peer only once the peer has acknowledged the handshake, and
            // servicing the hosts is what sends that acknowledgement.
            enet_host_service(hostA.get(), nullptr, 0);
            enet_host_service(hostB.get(), nullptr, 0);
        }
        echoThread = std::thread([this] { Echo(); });
    }
    ~BareRig() {
        stop = true;
        echoThread.join();
        relayThread.join();
    }

    double Trip() {
        const auto start = NowMicros();
        SendBare(a, payload.data(), payload.size());
        // enet_peer_send only queues; the flush puts the packet on the wire at once.
        enet_host_flush(hostA.get());
        ENetEvent event;
        for (bool back = false; !back;) {
            while (enet_host_service(hostA.get(), &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    back = true;
                    // A received packet belongs to the receiver, which has to free it.
                    enet_packet_destroy(event.packet);
                }
            }
        }
        return static_cast<double>(NowMicros() - start);
    }

private:
    static ENetPeer* ConnectTo(std::uint16_t port, EnetHostPtr& host) {
        host.reset(enet_host_create(nullptr, 1, kChannelCount, 0, 0));
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        ENetPeer* peer = enet_host_connect(host.get(), &address, kChannelCount, 0);
        ENetEvent event;
        // The result is tested first because event is not filled in until a call returns more than
        // 0.
        while (enet_host_service(host.get(), &event, 1) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {}
        return peer;
    }
    void Relay() {
        std::vector<ENetPeer*> peers;
        ENetEvent event;
        while (!stop) {
            // Waits up to 1 ms for the first event, then takes the rest without waiting. The short
            // wait also lets the loop notice stop.
            int result = enet_host_service(relay.get(), &event, 1);
            while (result > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    peers.push_back(event.peer);
                    // Counted after the peer is listed, so whoever sees 2 knows that packets can
                    // be forwarded both ways.
                    ++connected;
                }
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    for (ENetPeer* p : peers) {
                        if (p != event.peer) SendBare(p, event.packet->data, event.packet->dataLength);
                    }
                    enet_packet_destroy(event.packet);
                }
                result = enet_host_service(relay.get(), &event, 0);
            }
            enet_host_flush(relay.get());
        }
    }
    // Polls without waiting, so no sleep in B is added to the trip.
    void Echo() {
        ENetEvent event;
        while (!stop) {
            while (enet_host_service(hostB.get(), &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    SendBare(b, event.packet->data, event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                }
            }
            enet_host_flush(hostB.get());
        }
    }

    // Declared before the hosts, so ENet is initialised before they are created and shut down
    // after they are destroyed.
    EnetLibrary library;
    std::vector<std::uint8_t> payload;
    EnetHostPtr relay;
    EnetHostPtr hostA;
    EnetHostPtr hostB;
    ENetPeer* a = nullptr;
    ENetPeer* b = nullptr;
    std::atomic<bool> stop{false};
    // Written by the relay thread while the constructor waits on it, hence atomic.
    std::atomic<int> connected{0};
    std::thread relayThread;
    std::thread echoThread;
};

}  // namespace
}  // namespace rooms::bench

int main() {
    using namespace rooms::bench;
    engine::SetLogEnabled(false);
    RoomRig rooms;
    // Needs the room rig first, for its packet size. Both rigs then stay alive, with their threads
    // running, through every trip.
    BareRig bare(rooms.PacketSize());
    std::vector<double> roomTrips;
    std::vector<double> bareTrips;
    for (int batch = 0; batch <= kBatches; ++batch) {
        for (int i = 0; i < kTripsPerBatch; ++i) {
            // One trip of each kind per pass, so a slow spell on the machine falls on both.
            const double r = rooms.Trip();
            const double b = bare.Trip();
            if (batch == 0) continue;  // warm-up
            roomTrips.push_back(r);
            bareTrips.push_back(b);
        }
    }
    // Percentile sorts in place: of 3000 samples the median is the one at index 1500.
    const double roomMedian = Percentile(roomTrips, 50);
    const double bareMedian = Percentile(bareTrips, 50);
    // A measurement for bench/rows.py: label, value, unit, baseline, baseline note, bar.
    std::printf("rooms relay round trip (event to others and answer, %zu-byte packets, loopback)\t%.2f\tus\t%.2f\tbare ENet relay\tratio <= 1.3\n",
                rooms.PacketSize(), roomMedian, bareMedian);
    return 0;
}
