/*
 * Tests the Statistics component by playing rounds through RoundStart() and RoundEnd() and reading
 * back the grade, the stored rounds and the log. It also covers the timestamp units and the rule
 * that a world keeps a single instance, which survives a scene load.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "services/Statistics.h"

namespace tower {
namespace {

struct Played {
    int level;
    bool correct;
};

// The grade is the number of the highest stage with more than 90 percent correct rounds, plus one,
// or 0 if no stage qualifies. Level 2 counts for stage 0 and level 8 for stage 2, so a single
// correct round gives grade 1 or 3.
TEST(StatisticsTest, GradeIsTheHighestStageAboveNinetyPercent) {
    struct Case {
        const char* label;
        std::vector<Played> rounds;
        int grade;
    };
    const auto repeat = [](int level, int correct, int wrong) {
        std::vector<Played> out(static_cast<size_t>(correct), Played{level, true});
        out.insert(out.end(), static_cast<size_t>(wrong), Played{level, false});
        return out;
    };
    // Nine of ten is exactly 0.9 and must fail, while 19 of 20 is 0.95 and passes, which pins the
    // comparison as strictly greater.
    auto ninetyPercent = repeat(3, 9, 1);
    auto overNinety = repeat(5, 19, 1);
    auto stageTwoOnly = repeat(12, 1, 0);
    // Stage 0 has three of three correct and level 4 one of two, so stage 1 stays at 0.5 and the
    // grade is 1.
    auto mixed = std::vector<Played>{{0, true}, {1, true}, {2, true}, {4, true}, {4, false}};
    auto lowerFailsHigherCounts = repeat(0, 0, 3);
    lowerFailsHigherCounts.push_back({9, true});
    const std::vector<Case> cases = {
        {"no rounds", {}, 0},
        {"stage 0 all correct, stage 1 half", mixed, 1},
        {"one correct round of level 12", stageTwoOnly, 3},
        {"exactly 0.9 does not count", ninetyPercent, 0},
        {"0.95 counts", overNinety, 2},
        {"a failing lower stage does not stop a higher one", lowerFailsHigherCounts, 3},
        {"level 8 is in stage 2", {{8, true}}, 3},
        {"level 2 is stage 0", {{2, true}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::World world;
        auto* statistics = world.CreateGameObject("Statistics")->AddComponent<Statistics>();
        for (const Played& round : c.rounds) {
            statistics->RoundStart(round.level);
            statistics->RoundEnd(round.correct);
        }
        // The capture starts after the rounds are played, so the lines checked below come from
        // GetGrade(). The stage 2 line is expected even when there are no rounds.
        engine::LogCapture log;
        EXPECT_EQ(statistics->GetGrade(), c.grade);
        EXPECT_TRUE(log.Contains("score: " + std::to_string(c.grade)));
        EXPECT_TRUE(log.Contains(">>> stage: 2, correct rate: "));
    }
}

TEST(StatisticsTest, RoundsRecordTheirTimesAndEndOnlyTheCurrentOne) {
    engine::World world;
    auto* statistics = world.CreateGameObject("Statistics")->AddComponent<Statistics>();
    // Ending a round before one was started must change nothing: no entry is added and
    // currentRound stays at -1.
    statistics->RoundEnd(true);
    EXPECT_TRUE(statistics->rounds.empty());
    EXPECT_EQ(statistics->currentRound, -1);

    const std::int64_t before = Statistics::GetTimeStamp(false);
    statistics->RoundStart(4);
    // Starting level 6 abandons level 4, which keeps an end time of 0 and counts as not correct.
    statistics->RoundStart(6);
    statistics->RoundEnd(true);
    const std::int64_t after = Statistics::GetTimeStamp(false);
    ASSERT_EQ(statistics->rounds.size(), 2u);
    EXPECT_EQ(statistics->rounds[0].level, 4);
    EXPECT_FALSE(statistics->rounds[0].isCorrect);
    EXPECT_EQ(statistics->rounds[0].end_ts, 0);
    EXPECT_EQ(statistics->rounds[1].level, 6);
    EXPECT_TRUE(statistics->rounds[1].isCorrect);
    EXPECT_GE(statistics->rounds[1].start_ts, before);
    EXPECT_LE(statistics->rounds[1].end_ts, after);
    EXPECT_GE(statistics->rounds[1].end_ts, statistics->rounds[1].start_ts);
}

TEST(StatisticsTest, TimeStampIsSinceTheEpochInSecondsOrMilliseconds) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const std::int64_t s = Statistics::GetTimeStamp(false);
    const std::int64_t ms = Statistics::GetTimeStamp(true);
    // Two seconds of tolerance allow for the clock moving on between the separate readings.
    EXPECT_NEAR(static_cast<double>(s), static_cast<double>(seconds), 2.0);
    EXPECT_NEAR(static_cast<double>(ms) / 1000.0, static_cast<double>(s), 2.0);
    EXPECT_GT(ms, s * 999);
}

TEST(StatisticsTest, ASecondInstanceRemovesItsOwnObjectAndTheFirstOutlivesSceneLoads) {
    engine::World world;
    world.Scenes().Register("Next", [](engine::World& w) { w.CreateGameObject("Scenery"); });
    auto* first = world.CreateGameObject("Statistics")->AddComponent<Statistics>();
    engine::GameObject* secondObject = world.CreateGameObject("Statistics (2)");
    secondObject->AddComponent<Statistics>();
    // The Ref turns false once its object is destroyed, so it can be tested after the step, when
    // the raw pointer may dangle.
    const engine::Ref<engine::GameObject> second(secondObject);
    world.Step(0.02f);
    EXPECT_FALSE(second);
    EXPECT_EQ(Statistics::Instance(world), first);
    EXPECT_EQ(world.FindObjectsOfType<Statistics>().size(), 1u);

    first->RoundStart(2);
    const engine::Ref<Statistics> kept(first);
    ASSERT_TRUE(world.LoadSceneNow("Next"));
    // Finding the scenery proves that the new scene was really built, so the survival checks below
    // mean something.
    ASSERT_NE(world.Find("Scenery"), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Statistics::Instance(world), first);
    EXPECT_EQ(first->rounds.size(), 1u);
}

}  // namespace
}  // namespace tower
