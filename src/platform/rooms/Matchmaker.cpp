/*
 * Keeps a local copy of the live server list for placing players, and publishes a server's own
 * entry at intervals. Refresh replaces the list that Place chooses from and counts its choices in.
 * Both classes warn once when the registry fails and log once when it recovers.
 */
#include "Matchmaker.h"

#include "Placement.h"
#include "platform/engine/log/Log.h"

namespace rooms {

Matchmaker::Matchmaker(RoomRegistry& r, double refresh) : registry(r), refreshSeconds(refresh) {}

void Matchmaker::Refresh(double now) {
    if (now - lastRead < refreshSeconds) return;
    // Set before the outcome is known, so a failing registry is asked once per interval and not on
    // every call.
    lastRead = now;
    auto live = registry.LiveServers();
    if (!live) {
        // Kept as last read: a short Redis outage should not stop matchmaking.
        if (!warned) engine::LogWarning("Matchmaker: {0}", live.error());
        warned = true;
        return;
    }
    if (warned) engine::Log("Matchmaker: the registry answers again");
    warned = false;
    std::string before;
    for (const auto& entry : servers) before += " " + entry.address;
    std::string after;
    for (const auto& entry : *live) after += " " + entry.address;
    // Only addresses are compared, so changed player counts alone log nothing.
    if (after != before) engine::Log("Matchmaker: {0} room servers:{1}", live->size(), after);
    // Drops the counts Place added since the last read in favour of the registry's own.
    servers = std::move(*live);
}

std::optional<std::string> Matchmaker::Place(Op op, const std::string& appVersion) {
    if (op == Op::JoinRandom) return PlaceJoinRandom(servers, appVersion);
    if (op == Op::CreateRoom) return PlaceCreate(servers, appVersion);
    // Other operations get the same answer as when no server fits.
    return std::nullopt;
}

RegistryHeartbeat::RegistryHeartbeat(RoomRegistry& r, std::string a, double interval, double ttl)
    : registry(r), address(std::move(a)), intervalSeconds(interval), ttlSeconds(ttl) {}

void RegistryHeartbeat::Beat(const ServerEntry& entry, double now) {
    if (!Due(now)) return;
    // Failed publishes also wait a full interval. By default an entry published at 10 s lasts
    // until 13 s, which covers failed beats at 11 and 12.
    lastBeat = now;
    const auto status = registry.Publish(entry, ttlSeconds);
    if (!status) {
        if (!warned) engine::LogWarning("Registry: {0}; players are not sent here until it answers", status.error());
        warned = true;
        return;
    }
    if (warned) engine::Log("Registry: {0} is listed again", address);
    warned = false;
}

}  // namespace rooms
