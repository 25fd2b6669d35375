#include "QuitRelay.h"

#include "game/GameController.h"

namespace tower {

void QuitRelay::LateUpdate() {
    const GameController* controller = GameController::Instance(GetWorld());
    if (controller && controller->QuitRequested() && quit) quit();
}

}  // namespace tower
