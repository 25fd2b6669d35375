/*
 * Carries the room protocol over an ENet host and leaves the rules to ServerCore. Each connecting
 * peer gets a session number, kept both in peer->data and in the peers map: events find the number
 * through the peer, sends find the peer through the number. Listen() must succeed before Service()
 * does anything; Service() then passes events to the core, which answers through Send() and
 * Close() during the same call.
 */
#include "Server.h"

#include <cstdint>

#include "platform/engine/log/Log.h"

namespace rooms {

namespace {
int SessionOf(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data)); }
}  // namespace

// settings is declared before core, so it copies s before the move hands s over.
Server::Server(ServerSettings s) : settings(s), core(std::make_unique<ServerCore>(std::move(s), static_cast<ServerTransport&>(*this))) {}

Server::~Server() { Shutdown(); }

engine::Status Server::Listen(const std::string& hostName, std::uint16_t port) {
    if (!library.Ok()) return engine::Status::Failure("Server::Listen(): ENet did not initialise");
    auto address = ResolveEndpoint({hostName, port});
    if (!address) return engine::Status::Failure(address.error());
    host.reset(enet_host_create(&*address, settings.maxPeers, kChannelCount, 0, 0));
    if (!host) return engine::Status::Failure("Server::Listen(): cannot bind " + hostName + ":" + std::to_string(port));
    // ENet drops what is over its own limit silently; keep it above ours so the core can answer.
    host->maximumPacketSize = settings.maxMessageBytes * 4;
    engine::Log("Server: listening on {0}:{1}", hostName, Port());
    return {};
}

std::uint16_t Server::Port() const { return host ? host->address.port : 0; }

void Server::Service(std::uint32_t timeoutMs) {
    if (!host) return;
    // One receive per call, then the events it queued: every enet_host_service walks all peer
    // slots, so calling it per event would cost a walk per message.
    ENetEvent event;
    if (enet_host_service(host.get(), &event, timeoutMs) > 0) {
        do {
            HandleEvent(event);
        } while (host && enet_host_check_events(host.get(), &event) > 0);
    }
    if (!host) return;
    core->Tick();
    // Sends what the events and Tick() queued now; otherwise it would wait for the next call.
    enet_host_flush(host.get());
}

void Server::HandleEvent(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const int id = nextSession++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
            enet_peer_timeout(event.peer, 0, settings.peerTimeoutMinMs, settings.peerTimeoutMaxMs);
            peers[id] = event.peer;
            core->OnConnected(id);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const int id = SessionOf(event.peer);
            // The span points into the packet, so the packet is destroyed only after the core
            // returns.
            core->OnReceived(id, event.channelID, std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const int id = SessionOf(event.peer);
            // Removed first, so the leave notices the core sends don't look up this peer.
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
