#pragma once
// The game state machine and the data of the running match: the current round, whether a round
// is under way, the local rig, the robot's wand, and the rules for scores, winners and bonus.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "BaseGameState.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Ref.h"
#include "platform/rooms/Player.h"

namespace tower {

class IPlayer;
class PlayerFactory;
class Wand;
struct Statistic;

class GameModel final : public engine::Component {
public:
    /// Points of one round win, and the round wins it counts.
    static constexpr int RoundPoints = 100;

    static GameModel* Instance(const engine::World& world);

    bool isStarted = false;
    bool matchStatisticsSent = false;  ///< this match's result went to the backend; reset at its first round
    int _winnerBonus = 300;
    // Declared for the scene's use; the game itself never sets them.
    std::optional<std::map<int, int>> ScoreBoard;
    std::optional<std::map<int, int>> PlayersPositions;
    engine::Ref<rooms::Player> SingleWinningPlayer;
    bool IsDummyTurn = false;
    engine::Ref<PlayerFactory> _playerFactory;
    /// Each state as it is put in, before its InitState runs: also a state that another replaces
    /// within the same frame.
    engine::Event<const BaseGameState&> onStateEntered;

    /// The match's current round: this client's own, or on a joiner the master's.
    int CurrentLevel() const;
    bool Reloaded() const { return _reloaded; }
    BaseGameState* ActiveGameState() const { return _activeGameState.get(); }
    IPlayer* CurrentPlayer() const;
    void SetCurrentPlayer(IPlayer* player);
    Wand* DummyWand() const { return dummyWand.Get(); }

    void ChangeGameState(std::unique_ptr<BaseGameState> newState);
    void BuildPlayer();

    void CountScoreToPlayer(int playerID, int scorePrice);
    void CountScoreToOtherPlayer(int playerID, int scorePrice);
    void CountPointToPlayer(int playerID, int point);
    void ResetPlayerRoundScore();
    void InitRoundData();
    void LoadNextRound();
    void RepeatRound();
    void UpdateGameBonusPoint();
    void UpdatePlayerStatistics();
    void OnGetStatistic(const std::vector<Statistic>& results);
    void CreateDummyPlayer();
    void RemoveDummyPlayer();
    void DumpPlayerPoints() const;

    bool IsSinglePlayer() const;
    bool IsPlaying() const;
    bool IsInGame() const;
    bool IsLocalPlayer(const rooms::Player* player) const;
    bool IsGameFinished() const;
    /// Rounds of the match: the master's count once it published it, else the local list's.
    int RoundCount() const;
    rooms::Player* WinningPlayer() const;
    rooms::Player* FinalWinningPlayer() const;

    void Awake() override;
    void Update() override;

private:
    std::vector<rooms::Player*> RoomPlayers() const;
    void ChangeProperty(int playerID, const char* key, int delta);
    /// Round count and current round, published by the master for a joiner.
    void PublishRoundCount();
    /// An int property of the master client, seen from another client; null on the master.
    const rooms::Value* MasterProperty(const char* key) const;

    int currentLevel = 0;
    bool _reloaded = false;
    std::unique_ptr<BaseGameState> _activeGameState;
    std::vector<std::unique_ptr<BaseGameState>> retiredStates;
    int changeDepth = 0;
    engine::Ref<engine::Component> currentPlayerComponent;
    IPlayer* currentPlayer = nullptr;
    engine::Ref<Wand> dummyWand;
    /// Kept while its request is under way.
    std::shared_ptr<void> statisticService;
};

}  // namespace tower
