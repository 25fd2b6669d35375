#pragma once
// Places the world-space panels under the current rig's anchors. Simplest form: each panel is an
// instance of a named template; popups carry their texts in "Message" and "SubMessage" children
// and remove themselves after their time.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tower {

class GameView final : public engine::Component {
public:
    float _winScreenTimeout = 5.0f;  ///< seconds
    std::string _MainMenuPanel = "MainMenuPanel";
    std::string _UserProfilePanel = "UserProfilePanel";
    std::string _leaderBoardPanel = "LeaderBoardPanel";
    std::string _networkPanel = "NetworkPanel";
    std::string _scoringPanel = "ScoringPanel";
    std::string _winnerPanel = "WinnerPanel";
    std::string _gamePopupPanel = "GamePopupPanel";
    std::string _timePopupPanel = "TimePanel";
    std::string _tipPanel = "TipPanel";
    std::string _scorePoints = "ScorePoints";

    static GameView* Instance(const engine::World& world);
    float WinScreenTimeout() const { return _winScreenTimeout; }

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
    void ShowGamePopupPanel(const std::string& message, const std::string& subMessage, float selfDestroyTime);
    void ShowTimePanel();
    void ShowRoundPoints(int roundPoints);
    void ShowTipPanel();
    void ClearUIRoot();
    void ClearTimePanel();
    void DestoryTimePanel();
    void CLearTipPanel();

    void Awake() override;

private:
    engine::GameObject* Place(const std::string& templateName, engine::Transform* anchor, engine::Vector3 position,
                              const engine::Quaternion& rotation, bool templatePlacement);
};

/// Sets the text of a panel's child element by name; false when the panel has no such text.
bool SetPanelText(engine::GameObject& panel, const std::string& child, const std::string& text);
/// The text of a panel's child element, "" when absent.
std::string PanelText(const engine::GameObject& panel, const std::string& child);

}  // namespace tower
