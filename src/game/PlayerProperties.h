#pragma once
// The names of the room properties the game publishes, so every reader and writer spells them alike.

#include "platform/rooms/Player.h"
#include "platform/rooms/Value.h"

namespace tower::PlayerProperty {

// Each player's own properties.
inline constexpr const char* Position = "position";      ///< seat at the table, 0 or 1
inline constexpr const char* RoundScore = "roundScore";  ///< rounds won this match
inline constexpr const char* RoundPoint = "roundPoint";  ///< points this match
inline constexpr const char* Name = "name";              ///< shown on the score board

// Published by the master client beside its own: the match length, so a joiner learns it, and the
// current round, so a joiner knows when the last round is played.
inline constexpr const char* RoundCount = "roundCount";
inline constexpr const char* RoundIndex = "roundIndex";

/// A whole-number property of the player, 0 when it is not set.
inline int IntOf(const rooms::Player& player, const char* key) {
    const rooms::Value* value = player.CustomProperties().Get(key);
    return value ? static_cast<int>(value->AsInt()) : 0;
}

}  // namespace tower::PlayerProperty
