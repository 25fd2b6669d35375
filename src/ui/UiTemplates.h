#pragma once
// The panel templates of the game view and the menu bar with its four pages, registered by name.

namespace engine {
class World;
}

namespace tower {

struct UiTemplateDef {
    float countDownTime = 10.0f;  ///< seconds of a turn on the time panel
};

/// "MainMenuPanel", "UserProfilePanel", "LeaderBoardPanel", "NetworkPanel", "ScoringPanel",
/// "WinnerPanel", "GamePopupPanel", "TimePanel", "TipPanel", "ScorePoints", the menu pages
/// "MainMenuPage", "LoadMenuPage", "EditMenuPage", "RoundEndPage" and "MenuBar" (all four pages).
void RegisterUiTemplates(engine::World& world, const UiTemplateDef& def = {});

}  // namespace tower
