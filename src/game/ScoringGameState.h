#pragma once
// The scoring screen between rounds; the master client moves on after the win-screen time-out.

#include "BaseGameState.h"

namespace rooms {
class Player;
}

namespace tower {

class ScoringGameState final : public BaseGameState {
public:
    void InitState() override;
    void ExecuteState() override;
    void FinishState() override;
    std::string ToString() const override { return "ScoringGameState"; }

    void ActivateState(rooms::Player* winningPlayer);
    void SomeoneWonMessage(rooms::Player* winningPlayer);
    bool IsActive() const { return _isActive; }

private:
    bool _isActive = false;
    float _stateLifeTime = 0.0f;  ///< seconds
};

}  // namespace tower
