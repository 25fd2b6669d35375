/*
 * Picks a server by scanning all entries once, then updates the chosen entry so the next call sees
 * the player as already placed. Full servers are skipped in both choices.
 */
#include "Placement.h"

namespace rooms {

std::optional<std::string> PlaceJoinRandom(std::vector<ServerEntry>& servers, const std::string& version) {
    ServerEntry* best = nullptr;
    int bestWaiting = 0;
    for (ServerEntry& s : servers) {
        const auto it = s.waitingRooms.find(version);
        const int waiting = it == s.waitingRooms.end() ? 0 : it->second;
        // Starting from 0 with a strict comparison rules out servers where nobody waits and keeps
        // the first of equals.
        if (waiting > bestWaiting && s.players < s.capacity) {
            best = &s;
            bestWaiting = waiting;
        }
    }
    if (!best) return std::nullopt;
    --best->waitingRooms[version];
    ++best->players;
    return best->address;
}

std::optional<std::string> PlaceCreate(std::vector<ServerEntry>& servers, const std::string& version) {
    ServerEntry* best = nullptr;
    for (ServerEntry& s : servers) {
        if (s.players >= s.capacity) continue;
        // With 6 of 10 and 2 of 6 places taken, both have 4 free, and the one with fewer rooms
        // wins.
        if (!best || s.capacity - s.players > best->capacity - best->players ||
            (s.capacity - s.players == best->capacity - best->players && s.rooms < best->rooms)) {
            best = &s;
        }
    }
    if (!best) return std::nullopt;
    ++best->players;
    ++best->rooms;
    // Lets a following random join for this version find the new room before the next registry
    // read.
    ++best->waitingRooms[version];
    return best->address;
}

}  // namespace rooms
