#pragma once
// The match is over: the result panel (who won, the score, the points) stays up with the
// round-end page's "Play again" and "Main menu" until one is pressed.

#include "BaseGameState.h"

namespace tower {

class FinishedGameState final : public BaseGameState {
public:
    void InitState() override;
    /// Takes the result panel down when a repeated match starts in the same rig.
    void FinishState() override;

    std::string ToString() const override { return "FinishedGameState"; }
};

}  // namespace tower
