/*
 * On entry, runs the base set-up and then has the model build the player.
 */
#include "MainMenuGameState.h"

#include "GameModel.h"

namespace tower {

void MainMenuGameState::InitState() {
    BaseGameState::InitState();
    Model().BuildPlayer();
}

}  // namespace tower
