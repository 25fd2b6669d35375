#pragma once
// A round under way; greets players who join or leave and restarts the match when one joins.

#include "BaseGameState.h"

namespace rooms {
class Player;
}

namespace tower {

class PlayingGameState final : public BaseGameState {
public:
    void InitState() override;
    void FinishState() override;
    std::string ToString() const override { return "PlayingGameState"; }

    void SomeoneConnectedMessage(rooms::Player* player);
    void SomeoneDisconnectedMessage(rooms::Player* player);
};

}  // namespace tower
