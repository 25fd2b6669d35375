// blocktower-rooms: the room relay server. Listens on UDP until SIGINT or SIGTERM.

#include <CLI/CLI.hpp>

#include <csignal>
#include <ctime>
#include <string>

#include "platform/engine/log/Log.h"
#include "platform/rooms/EnetHost.h"
#include "platform/rooms/Server.h"

namespace {

/// Blocks the stop signals so the loop can collect them without a handler.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

bool StopRequested(const sigset_t& set) {
    timespec none{0, 0};
    return sigtimedwait(&set, nullptr, &none) > 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Room server of the block tower game"};
    std::string listen = "127.0.0.1:5055";
    rooms::ServerSettings settings;
    app.add_option("--listen", listen, "HOST:PORT to listen on (UDP)")->capture_default_str();
    app.add_option("--max-message-bytes", settings.maxMessageBytes, "largest message a peer may send")->capture_default_str();
    app.add_option("--max-objects-per-actor", settings.maxObjectsPerActor, "live networked objects per actor")->capture_default_str();
    app.add_option("--max-peers", settings.maxPeers, "connections at once (at most 4095)")->capture_default_str()->check(CLI::Range(1, 4095));
    app.add_option("--message-rate", settings.messageRate, "messages per second a peer may send")->capture_default_str();
    app.add_option("--max-rooms-per-peer", settings.maxRoomsPerPeer, "open rooms one connection may have created")->capture_default_str();
    app.add_option("--max-rooms-per-address", settings.maxRoomsPerAddress, "open rooms all connections from one address may have created")->capture_default_str();
    app.add_option("--max-player-ttl", settings.maxPlayerTtl, "seconds a seat may wait for its player, at most")->capture_default_str();
    app.add_option("--max-empty-room-ttl", settings.maxEmptyRoomTtl, "seconds an empty room may stay, at most")->capture_default_str();
    app.add_option("--max-cached-events", settings.maxCachedEvents, "cached events per room")->capture_default_str();
    app.add_option("--max-cached-event-bytes", settings.maxCachedEventBytes, "bytes of cached events per room")->capture_default_str();
    app.add_option("--max-room-object-bytes", settings.maxRoomObjectBytes, "bytes of networked objects per room")->capture_default_str();
    app.add_option("--idle-after", settings.idleAfter, "seconds of silence after which a member no longer counts as waiting")->capture_default_str();
    app.add_option("--max-peers-per-address", settings.maxPeersPerAddress, "connections at once from one address")->capture_default_str()->check(CLI::Range(1, 4095));
    app.add_option("--connect-rate", settings.connectRate, "connection attempts per second from one address")->capture_default_str();
    app.add_option("--connect-burst", settings.connectBurst, "connection attempts at once from one address")->capture_default_str();
    settings.statusInterval = 60.0;
    app.add_option("--status-interval", settings.statusInterval, "seconds between status lines (rooms, peers, memory); 0: none")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const auto endpoint = engine::ParseHostPort(listen);
    if (!endpoint) {
        engine::LogError("blocktower-rooms: --listen: {0}", endpoint.error());
        return 2;
    }
    const sigset_t stops = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    rooms::Server server(settings);
    if (const auto status = server.Listen(endpoint->host, endpoint->port); !status) {
        engine::LogError("blocktower-rooms: {0}", status.error());
        return 1;
    }
    while (!StopRequested(stops)) server.Service(10);
    engine::Log("blocktower-rooms: stopping; {0} rooms open", server.Core().RoomCount());
    server.Shutdown();
    return 0;
}
