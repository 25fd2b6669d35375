#pragma once
// Entering a match: the game rig, the greeting, on the master the robot and the first round.

#include "BaseGameState.h"

namespace tower {

class InitializingGameState final : public BaseGameState {
public:
    void InitState() override;
    void SpawnUI();
    std::string ToString() const override { return "InitializingGameState"; }
};

}  // namespace tower
