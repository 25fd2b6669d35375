/*
 * Offers IGameRoundService on top of AbstractNetwork: create answers with one record, get with a
 * list, and there is no update call.
 */
#pragma once
// REST client of stored levels.

#include "AbstractNetwork.h"
#include "IGameRoundService.h"

namespace tower {

class NetworkGameRoundService final : public AbstractNetwork, public IGameRoundService {
public:
    using AbstractNetwork::AbstractNetwork;

    int CreateGameRound(const GameRound& gameRound, Callback callback) override;
    void GetGameRound(int accountID, ListCallback callback) override;
};

}  // namespace tower
