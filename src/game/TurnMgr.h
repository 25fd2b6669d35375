#pragma once
// Whose turn it is: a room player in a two-player game (changes announced to all peers by remote
// calls), the local player or the robot by a local flag in a single-player game.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/Player.h"

namespace tower {

class TurnMgr final : public engine::Component {
public:
    /// Fixed view id of the turn manager's scene object on every peer.
    static constexpr int SceneViewId = 1;

    static TurnMgr* Instance(const engine::World& world);

    bool IsRobotTurn = false;

    bool ShouldPlay(const rooms::Player* player) const;
    rooms::Player* GetNextPlayer() const;
    void GoNext();
    void ChangePlayerTo(rooms::Player* player);
    void SetPlayer(rooms::Player* player);
    void UpdateTimePanel();
    rooms::Player* CurrentPlayer() const { return _currentPlayer.Get(); }

    void Awake() override;

private:
    engine::Ref<rooms::NetworkView> view;
    engine::Ref<rooms::Player> _currentPlayer;
};

}  // namespace tower
