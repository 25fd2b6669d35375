// blocktower-rooms: the room relay server, or the matchmaker in front of several. Listens on UDP
// until SIGINT or SIGTERM.

#include <CLI/CLI.hpp>

#include <csignal>
#include <ctime>
#include <memory>
#include <string>

#include "platform/engine/log/Log.h"
#include "platform/rooms/EnetHost.h"
#include "platform/rooms/Matchmaker.h"
#include "platform/rooms/Server.h"

namespace {

/// Blocks the stop signals so the loop can collect them without a handler.
sigset_t StopSignals() {
    // The set is only built here; main blocks the signals with it and then hands the same set to
    // StopRequested.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Polls with a zero timeout, so the service loop is never held up. sigtimedwait gives the signal's
// number, which is above zero, or -1 when none is pending. A signal found is consumed, and the
// signals must already be blocked, or they would act by default before being collected.
bool StopRequested(const sigset_t& set) {
    timespec none{0, 0};
    return sigtimedwait(&set, nullptr, &none) > 0;
}

}  // namespace

// Runs either as a room server, which may report itself to a registry, or as a matchmaker, which
// needs one. Both share the same server loop on this thread. Returns 2 for bad options, 1 when the
// registry or the socket fails, and 0 after a stop signal.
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
    // Set before the option is added, so that the help text shows 60 as the default and a value on
    // the command line still replaces it.
    settings.statusInterval = 60.0;
    app.add_option("--status-interval", settings.statusInterval, "seconds between status lines (rooms, peers, memory); 0: none")->capture_default_str();
    std::string registryUrl;
    std::string advertise;
    bool matchmaker = false;
    app.add_option("--registry", registryUrl, "Redis registry of room servers: redis://HOST:PORT or unix:///PATH");
    app.add_option("--advertise", advertise, "HOST:PORT the matchmaker sends players to (default: the listen address)");
    app.add_flag("--matchmaker", matchmaker, "Make no rooms here: send each join random and create on to a registered server");
    CLI11_PARSE(app, argc, argv);
    // The matchmaker is built from the registry below, and without a URL that pointer would be
    // null.
    if (matchmaker && registryUrl.empty()) {
        engine::LogError("blocktower-rooms: --matchmaker needs --registry");
        return 2;
    }

    const auto endpoint = engine::ParseHostPort(listen);
    if (!endpoint) {
        engine::LogError("blocktower-rooms: --listen: {0}", endpoint.error());
        return 2;
    }
    // Checked for its form here, before anything is opened; the text is later registered exactly
    // as given.
    if (!advertise.empty() && !engine::ParseHostPort(advertise)) {
        engine::LogError("blocktower-rooms: --advertise must be HOST:PORT, not \"{0}\"", advertise);
        return 2;
    }
    const sigset_t stops = StopSignals();
    // Blocked before connecting and listening, so a signal during start-up stays pending and ends
    // the loop at its first check, and any thread made later inherits the mask.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    // Null when no URL was given. Declared before the matchmaker and the heartbeat, which are both
    // built from it, so it is destroyed after them.
    std::unique_ptr<rooms::RoomRegistry> registry;
    if (!registryUrl.empty()) {
        auto connected = rooms::RoomRegistry::Connect(registryUrl);
        if (!connected) {
            engine::LogError("blocktower-rooms: {0}", connected.error());
            return 1;
        }
        registry = std::move(*connected);
    }
    std::unique_ptr<rooms::Matchmaker> placement;
    if (matchmaker) {
        placement = std::make_unique<rooms::Matchmaker>(*registry);
        // Must be set before the server is constructed from these settings. The lambda refers to
        // the local pointer, which is declared ahead of the server and therefore outlives it.
        settings.placement = [&placement](rooms::Op op, const std::string& version) { return placement->Place(op, version); };
    }

    rooms::Server server(settings);
    // Listening comes before registering: the address is not announced until the socket is open,
    // and a chosen port is known only then.
    if (const auto status = server.Listen(endpoint->host, endpoint->port); !status) {
        engine::LogError("blocktower-rooms: {0}", status.error());
        return 1;
    }
    std::unique_ptr<rooms::RegistryHeartbeat> heartbeat;
    // Room servers announce themselves; a matchmaker reads the same registry but stays out of it.
    if (registry && !matchmaker) {
        const std::string address = advertise.empty() ? endpoint->host + ":" + std::to_string(server.Port()) : advertise;
        heartbeat = std::make_unique<rooms::RegistryHeartbeat>(*registry, address);
        engine::Log("blocktower-rooms: registered as {0} at {1}", address, registryUrl);
    }
    if (matchmaker) engine::Log("blocktower-rooms: matchmaker for the servers at {0}", registryUrl);
    // Each pass checks for a stop signal, serves the network, then does the registry work. All of
    // it shares this thread, so a slow registry call delays the relaying of messages.
    while (!StopRequested(stops)) {
        server.Service(10);
        // One reading per pass serves both the refresh and the heartbeat, so Due and Beat judge by
        // the same time.
        const double now = rooms::SteadySeconds();
        if (placement) placement->Refresh(now);
        if (heartbeat && heartbeat->Due(now)) {
            // Each beat reports the current load: open rooms, sessions, the peer limit and the
            // rooms waiting for players. Reading the core here needs no lock, as Service runs on
            // this same thread.
            const auto& core = server.Core();
            heartbeat->Beat(rooms::ServerEntry{heartbeat->Address(), core.RoomCount(), core.SessionCount(),
                                               core.Settings().maxPeers, core.WaitingRooms()},
                            now);
        }
    }
    engine::Log("blocktower-rooms: stopping; {0} rooms open", server.Core().RoomCount());
    // Withdrawn before Shutdown, so the entry is removed while the server still stands. A
    // heartbeat exists only where there is a registry, so the pointer is not null here.
    if (heartbeat) registry->Withdraw(heartbeat->Address());
    server.Shutdown();
    return 0;
}
