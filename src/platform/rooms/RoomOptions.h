#pragma once
// Options of a room this client creates.

#include <string>

namespace rooms {

struct RoomOptions {
    int maxPlayers = 0;            ///< 0: the server's cap
    bool isVisible = true;         ///< found by join random
    bool isOpen = true;            ///< others may join
    int playerTtlMs = 0;           ///< how long a seat waits for its inactive player; -1 forever
    int emptyRoomTtlMs = 0;        ///< how long an empty room stays
    bool cleanupCacheOnLeave = true;      ///< a leaver's objects and cached events go with it
    bool broadcastPropsChangeToAll = true;  ///< property changes also come back to their sender
};

/// The room this client is in, as last reported.
struct RoomInfo {
    std::string name;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
};

}  // namespace rooms
