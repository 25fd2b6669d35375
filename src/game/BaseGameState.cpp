/*
 * Logs the name of the state being entered and finds the world through its attached model.
 */
#include "BaseGameState.h"

#include "GameModel.h"
#include "platform/engine/log/Log.h"

namespace tower {

void BaseGameState::InitState() { engine::Log("State Changed to: {0}", ToString()); }

engine::World& BaseGameState::World() const { return model->GetWorld(); }

}  // namespace tower
