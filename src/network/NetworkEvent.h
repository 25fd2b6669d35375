#pragma once
// Codes of the game's raised room events, sent as one byte.

#include <cstdint>

namespace tower {

enum class NetworkEvent : std::uint8_t {
    UPDATE_SCORE = 0,
    TRAP_HIT = 1,
    ROUND_ENDED = 2,
    GAME_ENDED = 3,
    TO_PLAYING_STATE = 4,
    TO_SCORING_STATE = 5,
    TO_FINISHED_STATE = 6,
};

}  // namespace tower
