#include "Server.h"

#include <chrono>
#include <cstdint>
#include <cstring>

#include "ServerStatus.h"
#include "EnetLink.h"
#include "platform/engine/log/Log.h"

namespace rooms {

namespace {

int SessionOf(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data)); }

std::string AddressText(const ENetAddress& address) {
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return "?";
    return text;
}

/// The event Service() hands ENet, with the server beside it: ENet passes the event on to its
/// intercept callback, which is how the callback finds the server without a global.
struct ServiceEvent {
    ENetEvent event{};
    Server* server = nullptr;
};

}  // namespace

Server::Server(ServerSettings s)
    : settings(s), core(std::make_unique<ServerCore>(std::move(s), static_cast<ServerTransport&>(*this))), gate(settings) {}

double Server::Now() const {
    return settings.clock ? settings.clock() : SteadySeconds();
}

Server::~Server() { Shutdown(); }

engine::Status Server::Listen(const std::string& hostName, std::uint16_t port) {
    if (!library.Ok()) return engine::Status::Failure("Server::Listen(): ENet did not initialise");
    auto address = ResolveEndpoint({hostName, port});
    if (!address) return engine::Status::Failure(address.error());
    host.reset(enet_host_create(&*address, settings.maxPeers, kChannelCount, 0, 0));
    if (!host) return engine::Status::Failure("Server::Listen(): cannot bind " + hostName + ":" + std::to_string(port));
    // ENet drops what is over its own limit silently; keep it above ours so the core can answer.
    host->maximumPacketSize = settings.maxMessageBytes * 4;
    // Screen() refuses past the per-address limit first and logs it; ENet's own check stays behind it.
    host->duplicatePeers = settings.maxPeersPerAddress;
    host->intercept = &Server::Intercept;
    lastStatus = Now();
    engine::Log("Server: listening on {0}:{1}", hostName, Port());
    return {};
}

std::uint16_t Server::Port() const { return host ? host->address.port : 0; }

void Server::Service(std::uint32_t timeoutMs) {
    if (!host) return;
    // One receive per call, then the events it queued: every enet_host_service walks all peer
    // slots, so calling it per event would cost a walk per message.
    ServiceEvent call;
    call.server = this;
    if (enet_host_service(host.get(), &call.event, timeoutMs) > 0) {
        do {
            HandleEvent(call.event);
        } while (host && enet_host_check_events(host.get(), &call.event) > 0);
    }
    if (!host) return;
    core->Tick();
    const double now = Now();
    refusals.Flush(now);
    LogStatusWhenDue(now);
    // Every slot, so connections still in their handshake are paced as well.
    for (size_t i = 0; i < host->peerCount; ++i) PaceLink(host->peers[i], settings.link);
    enet_host_flush(host.get());
}

int ENET_CALLBACK Server::Intercept(ENetHost* host, ENetEvent* event) {
    // Only Service() runs ENet's receive, always with a ServiceEvent.
    if (!event) return 0;
    Server* server = reinterpret_cast<ServiceEvent*>(event)->server;
    return server && !server->Screen(*host) ? 1 : 0;
}

bool Server::Screen(const ENetHost& h) {
    const std::uint8_t* data = h.receivedData;
    const size_t length = h.receivedDataLength;
    enet_uint16 peerWord = 0;
    if (length < sizeof peerWord) return true;
    std::memcpy(&peerWord, data, sizeof peerWord);
    peerWord = ENET_NET_TO_HOST_16(peerWord);
    // Datagrams of existing connections name their peer; only a connection attempt names none.
    const auto peerId = peerWord & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return true;
    const size_t headerSize = (peerWord & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                                                : sizeof(enet_uint16);
    ENetProtocolConnect connect{};
    if (length < headerSize + sizeof connect) return true;  // ENet drops what is not a whole connect
    std::memcpy(&connect, data + headerSize, sizeof connect);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return true;

    const ENetAddress& from = h.receivedAddress;
    size_t connections = 0;
    bool freeSlot = false;
    for (const ENetPeer* p = h.peers; p < h.peers + h.peerCount; ++p) {
        if (p->state == ENET_PEER_STATE_DISCONNECTED) {
            freeSlot = true;
        } else if (p->state != ENET_PEER_STATE_CONNECTING && p->address.host == from.host) {
            // A repeat of an attempt that already has its slot: ENet answers it, it is not a new one.
            if (p->address.port == from.port && p->connectID == connect.connectID) return true;
            ++connections;
        }
    }
    const Admission admission = gate.Admit(from.host, connections, freeSlot, Now());
    if (admission == Admission::Admitted) return true;
    refusals.Warn(ToString(admission), Now(),
                  fmt::format("Server: refused a connection from {0}: {1}", AddressText(from), ToString(admission)));
    return false;
}

void Server::LogStatusWhenDue(double now) {
    if (settings.statusInterval <= 0.0 || now - lastStatus < settings.statusInterval) return;
    lastStatus = now;
    engine::Log("Server: status: {0}", Describe(StatusOf(*core)));
}

void Server::HandleEvent(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const int id = nextSession++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
            ApplyLinkTimeouts(*event.peer, settings.link);
            peers[id] = event.peer;
            core->OnConnected(id, AddressText(event.peer->address));
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const int id = SessionOf(event.peer);
            core->OnReceived(id, event.channelID, std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const int id = SessionOf(event.peer);
            peers.erase(id);
            event.peer->data = nullptr;
            core->OnDisconnected(id);
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
    }
}

void Server::Send(std::span<const int> sessions, std::uint8_t channel, const Bytes& bytes, bool reliable) {
    if (!host || sessions.empty()) return;
    // One packet is shared by all receivers. enet_peer_send() takes a reference only on success,
    // so a count of 0 below means no peer holds it and it must be destroyed here.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    for (const int id : sessions) {
        const auto it = peers.find(id);
        if (it != peers.end()) enet_peer_send(it->second, channel, packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void Server::Close(int session, DisconnectCause cause) {
    const auto it = peers.find(session);
    if (it == peers.end()) return;
    // The peer's later disconnect event must not reach the core again.
    it->second->data = nullptr;
    // Lets queued packets go out first. Until then messages from this peer read as session 0,
    // which the core ignores because numbers start at 1.
    enet_peer_disconnect_later(it->second, static_cast<enet_uint32>(cause));
    peers.erase(it);
}

void Server::Shutdown() {
    if (!host) return;
    for (const auto& [id, peer] : peers) {
        enet_peer_disconnect(peer, static_cast<enet_uint32>(DisconnectCause::ServerShutdown));
        core->OnDisconnected(id);
    }
    peers.clear();
    enet_host_flush(host.get());
    host.reset();
}

}  // namespace rooms
