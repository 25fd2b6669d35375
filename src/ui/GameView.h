#pragma once
// The single in-game view root: creates the world-space panels from their templates under the
// current rig's anchors and hands them to their presenters. It shows no text of its own.

#include <optional>
#include <string>

#include "PanelParts.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class ParticleEffect;
class Transform;
}  // namespace engine

namespace tower {

class GameView final : public engine::Component {
public:
    float _winScreenTimeout = 5.0f;  ///< seconds the scoring screen stays
    std::string _MainMenuPanel = "MainMenuPanel";
    std::string _UserProfilePanel = "UserProfilePanel";
    std::string _leaderBoardPanel = "LeaderBoardPanel";
    std::string _networkPanel = "NetworkPanel";
    std::string _scoringPanel = "ScoringPanel";
    std::string _winnerPanel = "WinnerPanel";
    std::string _gamePopupPanel = "GamePopupPanel";
    std::string _timePopupPanel = "TimePanel";  ///< its name must contain "TimePanel"
    std::string _tipPanel = "TipPanel";
    std::string _scorePoints = "ScorePoints";
    engine::Ref<engine::ParticleEffect> winningEffect;  ///< may be absent

    /// The last view created in the world.
    static GameView* Instance(const engine::World& world);
    float WinScreenTimeout() const { return _winScreenTimeout; }

    // The current rig's anchors; null without a rig or anchor.
    engine::Transform* UIRoot() const;
    engine::Transform* UIRootLeft() const;
    engine::Transform* UIRootRight() const;
    engine::Transform* FrontUIRoot() const;
    engine::Transform* SideUIRoot() const;
    engine::Transform* RightHandAnchor() const;

    void ShowMainMenuPanel();
    void ShowNetworkPanel();
    void ShowScoringPopupPanel(float selfDestroyTime);
    void ShowWinnerPopupPanel(const std::string& message, float selfDestroyTime);
    void ShowGamePopupPanel(const std::optional<std::string>& message, const std::optional<std::string>& subMessage,
                            float selfDestroyTime);
    void ShowTimePanel();
    void ShowRoundPoints(int roundPoints);
    void ShowTipPanel();
    void ClearUIRoot();
    void ClearTimePanel();
    void CLearTipPanel();

    void Awake() override;

private:
    engine::GameObject* Place(const std::string& templateName, engine::Transform* anchor, engine::Vector3 position,
                              const engine::Quaternion& rotation);
    engine::GameObject* PlaceAsTemplate(const std::string& templateName, engine::Transform* anchor);
};

}  // namespace tower
