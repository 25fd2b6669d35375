/*
 * Wraps block removal in a function that looks up the controller on each call, so it can be made
 * before a controller exists.
 */
#include "BlockRemoval.h"

#include "game/GameController.h"
#include "platform/engine/core/World.h"

namespace tower {

std::function<void(engine::GameObject*)> GameControllerRemoval(engine::World& world) {
    // Captures the world by reference, so the world must outlive the returned function.
    return [&world](engine::GameObject* block) {
        if (GameController* controller = GameController::Instance(world)) controller->RemoveBlock(block);
    };
}

}  // namespace tower
