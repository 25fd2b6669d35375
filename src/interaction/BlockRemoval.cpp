/*
 * Builds a callback that looks up the world's removal anew each time; it holds `world` by
 * reference and must not outlive it.
 */
#include "BlockRemoval.h"

#include "platform/engine/core/World.h"

namespace tower {

std::function<void(engine::GameObject*)> BlockRemoval::Of(engine::World& world) {
    return [&world](engine::GameObject* block) {
        const BlockRemoval* removal = world.GetSystem<BlockRemoval>();
        if (removal && removal->remove) removal->remove(block);
    };
}

}  // namespace tower
