// The scoring board of a whole single-player match against the robot, on the real room server.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameHarness.h"
#include "UiWorld.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/LevelMgr.h"
#include "game/TurnMgr.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"
#include "ui/UiTemplates.h"

namespace ui_test {
namespace {

using tower::test::GameClient;
using tower::test::GameHarness;

// Finds a block by its x position alone, to within 0.01; height and depth are ignored. Blocks
// waiting to be destroyed still carry the tag, so they are skipped, or a block of the round before
// could be returned. Gives null when no block stands there.
engine::GameObject* BlockAt(const engine::World& world, float x) {
    for (engine::GameObject* block : world.FindGameObjectsWithTag("BlockItem")) {
        if (!block->IsDestroyPending() && std::abs(block->GetTransform()->Position().x - x) < 0.01f) return block;
    }
    return nullptr;
}

/// The human removes block "A" (toppling the target: the robot wins) or "B" (the robot's
/// removal of A then topples it: the human wins); returns once the round is scored.
void PlayRound(GameHarness& h, GameClient& a, char humanTakes) {
    // Block B at x 0.2 tells that the round's tower is built. A failed ASSERT ends only this
    // helper, which is why it returns void.
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "PlayingGameState" && BlockAt(a.world, 0.2f); }));
    // Block A stands at x 0 and B at x 0.2; any letter other than 'A' picks B.
    a.PointWandAt(BlockAt(a.world, humanTakes == 'A' ? 0.0f : 0.2f)->GetTransform()->Position());
    ASSERT_TRUE(h.StepUntil([&] { return a.Turns().IsRobotTurn; }, 30));
    // The wand is pointed away from the blocks before the robot plays, so the human's aim does not
    // stay on the tower.
    a.PointWandAt({0.0f, 1.5f, -1.0f});
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "ScoringGameState"; }, 600));
}

TEST(RobotScoring, AfterTheThirdRoundTheBoardShowsThePlayerAndTheLocalizedRobot) {
    GameHarness h;
    tower::GameSceneDef def;
    def.winScreenTimeout = 3.0f;
    GameClient& a = h.AddClient(def);
    // A fresh folder keeps a language saved by another run out of this one.
    auto settings = std::make_shared<engine::Settings>(FreshFolder() / "settings.json");
    TelvarEngine::TelvarContext::Of(a.world).UseSettings(settings);
    tower::RegisterUiTemplates(a.world, {def.countDownTime});
    // The game's start-up already made the store; this scene fills it with the shipped texts.
    using TelvarEngine::Localization::LocalizationContent;
    auto* store = a.world.FindObjectOfType<TelvarEngine::Localization::VEKLocalization>(true);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(LocalizationContent::LoadInto(*store, LocalizationContent::DefaultFolder()), 2);
    ASSERT_TRUE(TelvarEngine::Localization::VEKLocalization::ChangeLanguage(
        a.world, TelvarEngine::Localization::Language::Chinese));

    // The three rounds share one layout, because PlayRound relies on its two fixed block
    // positions.
    a.Levels().roundLevels = {tower::test::Round(1, tower::test::TwoBlockLayout()),
                              tower::test::Round(2, tower::test::TwoBlockLayout()),
                              tower::test::Round(3, tower::test::TwoBlockLayout())};
    a.Controller().StartNewGame();
    // The human wins this round and loses the next two, which gives the 1 : 2 checked at the end.
    PlayRound(h, a, 'B');
    h.StepSeconds(def.winScreenTimeout);
    PlayRound(h, a, 'A');
    h.StepSeconds(def.winScreenTimeout);
    // Levels count from 0, so 2 is the third round. Waiting for it keeps PlayRound from acting on
    // the round before.
    ASSERT_TRUE(h.StepUntil([&] { return a.Model().CurrentLevel() == 2; }));
    PlayRound(h, a, 'A');

    const engine::Transform* root = a.Model().CurrentPlayer()->UiRoot();
    ASSERT_TRUE(h.StepUntil([&] { return !LiveChildren(root).empty(); }, 10));
    // Newer panels come last among the children, so back() is the board just shown.
    const engine::GameObject& board = *LiveChildren(root).back();
    ASSERT_EQ(board.Name(), "ScoringPanel");
    const rooms::Player* human = a.Room().LocalPlayer();
    // The room property keeps the plain "YOU"; translation happens only when the board is filled,
    // as the next check shows.
    ASSERT_EQ(human->CustomProperties().Get("name")->AsString(), "YOU") << "no account: the default name";
    EXPECT_EQ(tower::PanelText(board, "Frame/Name0"), "你") << "shown in the player's language";
    EXPECT_EQ(tower::PanelText(board, "Frame/Score0"), "1");
    EXPECT_EQ(tower::PanelText(board, "Frame/Name1"), "机器人");
    EXPECT_EQ(tower::PanelText(board, "Frame/Score1"), "2");

    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "FinishedGameState"; }));
    h.Step(2);
    const engine::GameObject& winner = *LiveChildren(root).back();
    EXPECT_EQ(winner.Name(), "WinnerPanel");
    EXPECT_EQ(tower::PanelText(winner, "Frame/Message"), "机器人获胜！");
    // The human's wins come first, then the robot's.
    EXPECT_EQ(tower::PanelText(winner, "Frame/Score"), "赢得回合 1 : 2");
}

}  // namespace
}  // namespace ui_test
