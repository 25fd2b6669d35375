/*
 * Loads the room service from a single ENet host: first with rooms that are created and left at
 * once, then from a background thread with many connections and large cached events. Connections
 * and replies make progress only inside Service, which WaitFor runs on the caller's thread until
 * StartSpam hands it to its own. An ENet host must not be used from two threads at once, so
 * MakeEmptyRooms has to come before StartSpam.
 */
#include "HostilePeers.h"

#include <chrono>
#include <limits>

#include "platform/rooms/Protocol.h"

namespace e2e {

using rooms::Message;
using rooms::Op;
namespace param = rooms::param;

namespace {
// Must hold all outgoing connections together, as enet_host_connect returns null without a free
// slot: maker, spammer and 200 more take 202 of the 256.
constexpr size_t kSlots = 256;
constexpr int kConnectionSpam = 200;
constexpr int kSpamRooms = 8;
}  // namespace

HostilePeers::HostilePeers(std::uint16_t roomsPort, std::string version) : appVersion(std::move(version)) {
    ENetAddress bind{};
    enet_address_set_host(&bind, "127.0.0.2");
    host.reset(enet_host_create(&bind, kSlots, rooms::kChannelCount, 0, 0));
    enet_address_set_host(&server, "127.0.0.1");
    server.port = roomsPort;
}

HostilePeers::~HostilePeers() {
    // The flag has to be set before the join, or the thread would loop forever. The join must
    // finish before `host` is destroyed, because the thread still uses it.
    stop = true;
    if (spam.joinable()) spam.join();
}

void HostilePeers::Send(ENetPeer* peer, const Message& message) {
    const rooms::Bytes bytes = rooms::EncodeMessage(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
    // free.
    if (enet_peer_send(peer, rooms::kReliableChannel, packet) != 0) enet_packet_destroy(packet);
}

void HostilePeers::Service(int timeoutMs) {
    ENetEvent event;
    if (enet_host_service(host.get(), &event, static_cast<enet_uint32>(timeoutMs)) <= 0) return;
    do {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            ++connected;
            // Only these two introduce themselves; the extra connections from StartSpam stay
            // silent once connected.
            if (event.peer == maker || event.peer == spammer) {
                Send(event.peer, Message{Op::Hello, {{param::Version, rooms::kProtocolVersion}, {param::AppVersion, appVersion}}});
            }
        }
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const auto message = rooms::DecodeMessage(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
            // Counts replies to the maker alone, so the spammer leaving its rooms does not change
            // the number MakeEmptyRooms waits for.
            if (message && message->op == Op::Left && event.peer == maker) ++left;
            enet_packet_destroy(event.packet);
        }
    } while (enet_host_check_events(host.get(), &event) > 0);
}

bool HostilePeers::WaitFor(const std::atomic<int>& counter, int atLeast) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         counter < atLeast && std::chrono::steady_clock::now() < end;) {
        Service(5);
    }
    return counter >= atLeast;
}

bool HostilePeers::MakeEmptyRooms(int count) {
    if (!host) return false;
    maker = enet_host_connect(host.get(), &server, rooms::kChannelCount, 0);
    if (!maker || !WaitFor(connected, 1)) return false;
    for (int i = 0; i < count; ++i) {
        // No reply is awaited between messages: the reliable channel keeps their order, so each
        // leave follows its own create. Hello went out earlier, in the Service call that saw the
        // connection.
        Send(maker, Message{Op::CreateRoom, {{param::EmptyRoomTtl, 60000}}});
        Send(maker, Message{Op::LeaveRoom, {}});
    }
    return WaitFor(left, count);
}

void HostilePeers::StartSpam() {
    spammer = enet_host_connect(host.get(), &server, rooms::kChannelCount, 0);
    // Nothing has been serviced since the connect call, so the new connection is not counted yet:
    // with the maker's 1 in the counter, this waits for 2.
    if (!spammer || !WaitFor(connected, connected + 1)) return;
    // These calls only queue the connection requests; they go out when the thread below runs
    // Service.
    for (int i = 0; i < kConnectionSpam; ++i) enet_host_connect(host.get(), &server, rooms::kChannelCount, 0);
    spam = std::thread([this] {
        bool spammed = false;
        const std::string junk(4096, 'x');
        while (!stop) {
            Service(5);
            // The batch is queued once, and only while connected. Afterwards the loop keeps
            // servicing, since the queued packets leave through Service.
            if (spammed || !spammer || spammer->state != ENET_PEER_STATE_CONNECTED) continue;
            spammed = true;
            for (int r = 0; r < kSpamRooms; ++r) {
                Send(spammer, Message{Op::CreateRoom,
                                      {{param::PlayerTtl, -1},
                                       {param::EmptyRoomTtl, std::numeric_limits<int>::max()},
                                       {param::CleanupCache, false}}});
                // 100 events of 4096 bytes in each of 8 rooms make 800 events and 3,276,800 bytes
                // of data.
                for (int i = 0; i < 100; ++i) {
                    Send(spammer, Message{Op::RaiseEvent, {{param::Code, 1}, {param::Data, junk}, {param::Cache, true}}});
                }
                Send(spammer, Message{Op::LeaveRoom, {}});
            }
        }
    });
}

}  // namespace e2e
