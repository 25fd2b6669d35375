#pragma once
// Room servers listed in Redis, so that a matchmaker can send players to them: each server's
// entry (its address, rooms, players, capacity, rooms where a player waits per game version)
// lives under a key that expires unless the server's heartbeat renews it, so a server that
// dies drops out by itself.

#include <hiredis/hiredis.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/io/Result.h"

namespace rooms {

struct ServerEntry {
    std::string address;  ///< "HOST:PORT" that clients are sent to; the entry's name
    size_t rooms = 0;
    size_t players = 0;
    size_t capacity = 0;  ///< connections it takes at most
    std::map<std::string, int> waitingRooms;  ///< by game version: open rooms with a seat and a player waiting

    bool operator==(const ServerEntry&) const = default;
};

struct RedisDeleter {
    void operator()(redisContext* context) const { redisFree(context); }
};

class RoomRegistry {
public:
    /// "redis://HOST:PORT" or "unix:///path/to/socket".
    static engine::Result<std::unique_ptr<RoomRegistry>> Connect(const std::string& url);

    /// Writes the entry, to expire after `ttlSeconds` unless published again.
    engine::Status Publish(const ServerEntry& entry, double ttlSeconds);
    /// Takes the entry out at once (a server stopping on purpose).
    engine::Status Withdraw(const std::string& address);
    /// Every entry that has not expired.
    engine::Result<std::vector<ServerEntry>> LiveServers();

private:
    explicit RoomRegistry(std::string url) : url(std::move(url)) {}
    /// The connection, made again after a failure; nullptr while Redis cannot be reached.
    redisContext* Context();
    void Drop() { context.reset(); }

    std::string url;
    std::unique_ptr<redisContext, RedisDeleter> context;
};

}  // namespace rooms
