#pragma once
// Limits and clock of a room server.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace rooms {

struct ServerSettings {
    size_t maxMessageBytes = 64 * 1024;   ///< one message, encoded
    size_t maxPropertyBytes = 16 * 1024;  ///< one actor's property table, encoded
    int maxObjectsPerActor = 1000;        ///< live networked objects created by one actor
    size_t maxCachedEvents = 1000;        ///< per room
    int maxPlayersPerRoom = 64;           ///< cap on the capacity a room may ask for (0 = unlimited asks get this)
    double messageRate = 1000.0;          ///< messages per second a peer may send, sustained
    double messageBurst = 2000.0;         ///< messages a peer may send at once
    std::uint32_t peerTimeoutMinMs = 5000;   ///< silence after which a peer is dropped, at least
    std::uint32_t peerTimeoutMaxMs = 10000;  ///< ... and at most
    /// Connections at once. ENet walks every slot on each service call, so keep it near the need.
    size_t maxPeers = 1024;
    /// Seconds, for time-to-live and rate limits; a steady clock when empty (tests pass their own).
    std::function<double()> clock;
};

}  // namespace rooms
