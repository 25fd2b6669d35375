#pragma once
// State the server keeps for one room: actors, networked objects, cached events.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Value.h"

namespace rooms {

struct ServerActor {
    int number = 0;
    int session = -1;  ///< -1 while inactive
    Table properties;
    std::string nickName;
    std::int64_t token = 0;  ///< proves a rejoin comes from the same player
    double inactiveSince = 0.0;

    bool IsActive() const { return session >= 0; }
};

struct ServerObject {
    int viewId = 0;
    std::string templateName;
    engine::Vector3 position;
    engine::Quaternion rotation;
    int group = 0;
    Value data;
    int owner = 0;
    int creator = 0;
    Value state;  ///< latest synced state from the owner
    std::int64_t stateSequence = -1;
    long long order = 0;
    size_t bytes = 0;  ///< what it counts against the room's object budget
};

struct CachedEvent {
    int sender = 0;
    int code = 0;
    Value data;
    size_t bytes = 0;  ///< what it counts against the room's cache budget
};

struct ServerRoom {
    std::string name;
    std::string appVersion;
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    double playerTtl = 0.0;     ///< seconds an inactive actor keeps its seat; < 0 forever
    double emptyRoomTtl = 0.0;  ///< seconds an empty room stays open
    bool cleanup = true;        ///< a leaving actor's objects and cached events go with it
    bool broadcastProps = true; ///< property changes also go back to their sender
    std::map<int, ServerActor> actors;
    int nextActor = 1;
    int master = 0;
    std::map<int, ServerObject> objects;
    long long nextOrder = 0;
    std::map<int, int> sceneOwners;
    std::vector<CachedEvent> cache;
    size_t cacheBytes = 0;
    size_t objectBytes = 0;
    double emptySince = 0.0;
    int creatorSession = 0;       ///< charged with the room while both exist
    std::string creatorAddress;   ///< charged with the room while it exists

    int ActiveCount() const {
        int n = 0;
        for (const auto& [number, actor] : actors) n += actor.IsActive() ? 1 : 0;
        return n;
    }
    bool HasSeat() const { return maxPlayers <= 0 || static_cast<int>(actors.size()) < maxPlayers; }
    /// The master is in the room, connected or with its seat waiting for a rejoin.
    bool HoldsMasterSeat() const { return master != 0 && actors.count(master) > 0; }
    int LowestActive() const {
        for (const auto& [number, actor] : actors) {
            if (actor.IsActive()) return number;
        }
        return 0;
    }
};

}  // namespace rooms
