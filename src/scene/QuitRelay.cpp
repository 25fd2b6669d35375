#include "QuitRelay.h"

#include "game/GameController.h"
#include "platform/engine/log/Log.h"

namespace tower {

namespace {

// Frames for the room service to send the leave before the process ends.
constexpr int LeaveFrames = 10;

}  // namespace

void QuitRelay::LateUpdate() {
    GameController* controller = GameController::Instance(GetWorld());
    if (framesSinceLeave < 0 && interrupted && interrupted()) {
        engine::Log("QuitRelay: interrupted; leaving the match");
        if (controller) controller->LeaveMatch();
        framesSinceLeave = 0;
    }
    if (framesSinceLeave >= 0 && ++framesSinceLeave > LeaveFrames && quit) {
        quit();
        return;
    }
    if (controller && controller->QuitRequested() && quit) quit();
}

}  // namespace tower
