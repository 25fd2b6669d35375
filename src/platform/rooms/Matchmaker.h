#pragma once
// The matchmaker's side of the registry: the live room servers as last read, and the choice of
// one for a join random or a create. A room server core with this as its placement answers
// those by sending the client on.

#include <optional>
#include <string>
#include <vector>

#include "Protocol.h"
#include "RoomRegistry.h"

namespace rooms {

class Matchmaker {
public:
    explicit Matchmaker(RoomRegistry& registry, double refreshSeconds = 0.25);

    /// Reads the registry again when the last read is older than the refresh interval.
    void Refresh(double now);
    /// "HOST:PORT" of the server for the operation; none when no live server fits.
    std::optional<std::string> Place(Op op, const std::string& appVersion);
    const std::vector<ServerEntry>& Servers() const { return servers; }

private:
    RoomRegistry& registry;
    double refreshSeconds;
    double lastRead = -1e9;
    std::vector<ServerEntry> servers;
    bool warned = false;
};

/// Keeps a room server's entry in the registry alive: published every interval, expiring after
/// `ttl` without one.
class RegistryHeartbeat {
public:
    RegistryHeartbeat(RoomRegistry& registry, std::string address, double intervalSeconds = 1.0, double ttlSeconds = 3.0);

    /// Publishes the entry when the last one is older than the interval.
    void Beat(const ServerEntry& entry, double now);
    bool Due(double now) const { return now - lastBeat >= intervalSeconds; }
    const std::string& Address() const { return address; }

private:
    RoomRegistry& registry;
    std::string address;
    double intervalSeconds;
    double ttlSeconds;
    double lastBeat = -1e9;
    bool warned = false;
};

}  // namespace rooms
