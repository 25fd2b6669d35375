// Whole matches in the test world against the real room server.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/LevelMgr.h"
#include "game/TurnMgr.h"
#include "game/Wand.h"
#include "network/NetworkController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"

namespace tower::test {
namespace {

int Property(const rooms::Player* player, const char* key) {
    const rooms::Value* v = player ? player->CustomProperties().Get(key) : nullptr;
    return v ? static_cast<int>(v->AsInt()) : -1;
}

engine::GameObject* BlockAt(const engine::World& world, float x) {
    for (engine::GameObject* block : world.FindGameObjectsWithTag("BlockItem")) {
        if (!block->IsDestroyPending() && std::abs(block->GetTransform()->Position().x - x) < 0.01f) return block;
    }
    return nullptr;
}

int RobotWands(const engine::World& world) {
    int count = 0;
    for (const Wand* wand : world.FindObjectsOfType<Wand>()) count += wand->GunIndex == Wand::RobotGunIndex;
    return count;
}

/// Plays one round of the two-block level: the human removes `humanTakes` ("A" topples the
/// target, "B" leaves it for the robot's removal of A).
void PlayRound(GameHarness& h, GameClient& a, char humanTakes) {
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "PlayingGameState" && BlockAt(a.world, 0.2f); }));
    ASSERT_FALSE(a.Turns().IsRobotTurn) << "each round starts with the human's turn here";
    a.PointWandAt(BlockAt(a.world, humanTakes == 'A' ? 0.0f : 0.2f)->GetTransform()->Position());
    ASSERT_TRUE(h.StepUntil([&] { return a.Turns().IsRobotTurn; }, 30)) << "the wand's touch removes the block";
    a.PointWandAt({0.0f, 1.5f, -1.0f});
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "ScoringGameState"; }, 600));
}

TEST(SinglePlayerMatch, PlayedToTheEndThenASecondPlayerRestartsIt) {
    GameHarness h;
    GameSceneDef def;
    def.winScreenTimeout = 3.0f;  // longer than the robot's 2 s, so it hands the turn back meanwhile
    GameClient& a = h.AddClient(def);
    a.Levels().roundLevels = {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout()), Round(3, TwoBlockLayout())};
    a.Controller().StartNewGame();
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "PlayingGameState"; }));
    EXPECT_EQ(RobotWands(a.world), 1);
    rooms::Player* human = a.Room().LocalPlayer();
    EXPECT_EQ(Property(human, "position"), 0);
    EXPECT_EQ(a.Turns().CurrentPlayer(), human);

    // Round 1: the human leaves the target's block; the robot takes it 2 s into its turn.
    {
        ASSERT_TRUE(h.StepUntil([&] { return BlockAt(a.world, 0.2f) != nullptr; }));
        a.PointWandAt(BlockAt(a.world, 0.2f)->GetTransform()->Position());
        ASSERT_TRUE(h.StepUntil([&] { return a.Turns().IsRobotTurn; }, 30));
        a.PointWandAt({0.0f, 1.5f, -1.0f});
        h.StepSeconds(1.8f);
        EXPECT_NE(BlockAt(a.world, 0.0f), nullptr) << "the robot waits 2 s";
        ASSERT_TRUE(h.StepUntil([&] { return BlockAt(a.world, 0.0f) == nullptr; }, 60));
        ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "ScoringGameState"; }, 600));
    }
    ASSERT_TRUE(h.StepUntil([&] { return Property(human, "roundScore") == 1; }));
    EXPECT_EQ(Property(human, "roundPoint"), 100);

    // Round 2: the human topples the tower, so the robot wins it.
    PlayRound(h, a, 'A');
    h.Step(10);
    EXPECT_EQ(Property(human, "roundScore"), 1);

    // Round 3, the last: the human wins the match and its bonus.
    ASSERT_TRUE(h.StepUntil([&] { return a.Model().CurrentLevel() == 2; }));
    PlayRound(h, a, 'B');
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "FinishedGameState"; }));
    EXPECT_EQ(Property(human, "roundScore"), 2);
    EXPECT_EQ(Property(human, "roundPoint"), 100 + 100 + 300);
    EXPECT_EQ(a.Model().FinalWinningPlayer(), human);

    // Repeat, then a second player joins by matchmaking: round 0 again, the robot gone.
    a.Controller().RepeatMatch();
    ASSERT_EQ(a.StateName(), "PlayingGameState");
    ASSERT_TRUE(h.StepUntil([&] { return BlockAt(a.world, 0.2f) != nullptr; }));
    a.PointWandAt(BlockAt(a.world, 0.2f)->GetTransform()->Position());
    ASSERT_TRUE(h.StepUntil([&] { return a.Turns().IsRobotTurn; }, 30));
    a.PointWandAt({0.0f, 1.5f, -1.0f});
    ASSERT_TRUE(h.StepUntil([&] { return BlockAt(a.world, 0.0f) == nullptr; }, 300));
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "ScoringGameState"; }, 600));
    ASSERT_TRUE(h.StepUntil([&] { return a.StateName() == "PlayingGameState" && a.Model().CurrentLevel() == 1; }));

    GameClient& b = h.AddClient();
    b.Controller().OnMatchButtonPressed();
    ASSERT_TRUE(h.StepUntil([&] { return b.StateName() == "PlayingGameState" && a.Room().PlayerList().size() == 2; }));
    ASSERT_TRUE(h.StepUntil([&] { return RobotWands(a.world) == 0 && RobotWands(b.world) == 0; }));
    EXPECT_EQ(a.Model().CurrentLevel(), 0);
    EXPECT_EQ(a.Model().DummyWand(), nullptr);
    EXPECT_EQ(Property(human, "roundScore"), 0);
    EXPECT_EQ(Property(b.Room().LocalPlayer(), "position"), 1);
    ASSERT_TRUE(h.StepUntil([&] { return b.world.FindGameObjectsWithTag("BlockItem").size() == 2; }));
    EXPECT_EQ(b.Model().RoundCount(), 3) << "the joiner learns the match length from the master";
}

}  // namespace
}  // namespace tower::test
