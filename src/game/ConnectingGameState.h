#pragma once
// Connecting to the room service and joining or creating a room; retries failed random joins.

#include <string>

#include "BaseGameState.h"

namespace engine {
class World;
}

namespace tower {

class ConnectingGameState final : public BaseGameState {
public:
    void InitState() override;
    void ExecuteState() override;
    void FinishState() override;
    std::string ToString() const override { return "ConnectingGameState"; }

    void InitGame();
    void RetryJoinRandom(short returnCode, std::string message);
    void SetPlayerData();
    /// The local player's display name: the device's first account, else "YOU".
    static std::string PlayerName(const engine::World& world);
    /// Connecting or creating the room failed: back to the main menu.
    void ConnectFailed();

    int RetryCount() const { return _retryCount; }
    bool IsRetrying() const { return _isRetrying; }

private:
    bool _isRetrying = false;
    int _retryCount = 0;
    int _maxRetry = 3;
    float _stateLifeTime = 0.0f;  ///< seconds
    float _retryDelay = 5.0f;     ///< seconds
};

}  // namespace tower
