#pragma once
// The match is over: the winner is shown.

#include "BaseGameState.h"

namespace tower {

class FinishedGameState final : public BaseGameState {
public:
    void InitState() override;

    std::string ToString() const override { return "FinishedGameState"; }
};

}  // namespace tower
