/*
 * Interface for storing a level and listing an account's levels through callbacks.
 */
#pragma once
// Stored levels on the backend.

#include <functional>
#include <vector>

#include "services/records/GameRound.h"

namespace tower {

class IGameRoundService {
public:
    using Callback = std::function<void(const GameRound&)>;
    using ListCallback = std::function<void(const std::vector<GameRound>&)>;

    virtual ~IGameRoundService() = default;
    virtual int CreateGameRound(const GameRound& gameRound, Callback callback) = 0;
    // GameRoundMgr asks for account 0 and treats an empty list as an error.
    virtual void GetGameRound(int accountID, ListCallback callback) = 0;
};

}  // namespace tower
