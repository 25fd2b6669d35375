#pragma once
// Photographs a collapse with the level camera, to judge how toppling pieces tumble and slide:
// the game's tower of 18 layers is built and settled, the middle and a side block of one layer
// are taken out, and a picture is written every few frames while the part above falls
// (<folder>/collapse-NN.png, NN counting frames of 1/60 s from the removal).

#include <filesystem>

#include "platform/engine/io/Result.h"

namespace engine {
class World;
}

namespace tower {

struct CollapseShot {
    int layers = 18;       ///< of three blocks, each crossing the one below
    int openLayer = 6;     ///< the layer (from 0 at the bottom) that loses its middle and a side block
    int frames = 90;       ///< frames of 1/60 s after the removal
    int everyFrames = 6;   ///< frames between pictures
};

/// Writes the pictures into folder; returns how many were written.
engine::Result<int> WriteCollapseGallery(engine::World& world, const std::filesystem::path& folder,
                                         const CollapseShot& shot = {});

}  // namespace tower
