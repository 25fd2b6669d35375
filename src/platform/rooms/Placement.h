#pragma once
// Where the matchmaker sends a player, from the registry's entries. Each choice is counted in
// the entries at once, so a burst of requests between two registry reads spreads out.

#include <optional>
#include <string>
#include <vector>

#include "RoomRegistry.h"

namespace rooms {

/// The server with the most rooms where a player of `version` waits; none when no room waits.
std::optional<std::string> PlaceJoinRandom(std::vector<ServerEntry>& servers, const std::string& version);
/// The server with the most free connections; none when every one is full.
std::optional<std::string> PlaceCreate(std::vector<ServerEntry>& servers, const std::string& version);

}  // namespace rooms
