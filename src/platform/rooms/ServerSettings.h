#pragma once
// Limits and clock of a room server.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "LinkSettings.h"

namespace rooms {

enum class Op : std::uint8_t;

struct ServerSettings {
    size_t maxMessageBytes = 64 * 1024;   ///< one message, encoded
    size_t maxPropertyBytes = 16 * 1024;  ///< one actor's property table, encoded
    int maxObjectsPerActor = 1000;        ///< live networked objects created by one actor
    size_t maxCachedEvents = 1000;        ///< per room
    size_t maxCachedEventBytes = 256 * 1024;  ///< per room, payloads as held (kept after their sender leaves without clean-up)
    /// Per room: networked objects' instantiation data, names and a reserve for each one's synced state.
    size_t maxRoomObjectBytes = 2 * 1024 * 1024;
    int maxPlayersPerRoom = 64;           ///< cap on the capacity a room may ask for (0 = unlimited asks get this)
    int maxRoomsPerPeer = 4;              ///< open rooms one connection created
    int maxRoomsPerAddress = 32;          ///< open rooms all connections from one address created
    double maxPlayerTtl = 60.0;           ///< seconds a seat may wait for its player; longer asks, "forever" too, get this
    double maxEmptyRoomTtl = 60.0;        ///< seconds an empty room may stay; longer asks get this
    /// Seconds of silence after which a room member no longer counts as waiting: join random
    /// seats nobody with members that are all silent this long, or gone.
    double idleAfter = 30.0;
    double messageRate = 1000.0;          ///< messages per second a peer may send, sustained
    double messageBurst = 2000.0;         ///< messages a peer may send at once
    LinkSettings link;  ///< time-outs and resends of every peer
    /// Connections at once. ENet walks every slot on each service call, so keep it near the need.
    size_t maxPeers = 1024;
    size_t maxPeersPerAddress = 32;       ///< connections at once from one address (players behind one NAT share it)
    double connectRate = 10.0;            ///< connection attempts per second from one address, sustained
    double connectBurst = 20.0;           ///< ... and at once
    double statusInterval = 0.0;          ///< seconds between status lines in the log (rooms, peers, memory); 0: none
    /// Set on a matchmaker: the "HOST:PORT" of the room server that takes a join random or a
    /// create (the client is sent on there), none when no server fits. Rooms are never made here.
    std::function<std::optional<std::string>(Op op, const std::string& appVersion)> placement;
    /// Seconds, for time-to-live and rate limits; a steady clock when empty (tests pass their own).
    std::function<double()> clock;
};

/// Seconds of the steady clock: the server's clock when its settings give none.
double SteadySeconds();

}  // namespace rooms
