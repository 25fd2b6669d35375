#pragma once
// Travels with a download request and comes back with its answer.

#include <string>

#include "GameRound.h"
#include "Media.h"

namespace tower {

struct MediaContext {
    int index = 0;
    std::string fileName;
    GameRound gameRound;
    Media media;
};

}  // namespace tower
