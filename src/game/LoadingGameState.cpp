/*
 * Entering this state runs the base set-up and nothing more.
 */
#include "LoadingGameState.h"

namespace tower {

void LoadingGameState::InitState() { BaseGameState::InitState(); }

}  // namespace tower
