// Turns, the countdown, the robot, the target and the match rules in a live single-player game.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "framework/Toast.h"
#include "game/BaseGameState.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/GameTimer.h"
#include "game/IPlayer.h"
#include "layout/LevelInfo.h"
#include "game/LevelMgr.h"
#include "game/Target.h"
#include "game/TurnMgr.h"
#include "game/Wand.h"
#include "services/records/Statistic.h"
#include "network/NetworkController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/UIText.h"
#include "platform/rooms/Client.h"
#include "ui/MenuBar.h"

namespace tower::test {
namespace {

// The rounds must be in the level manager before StartNewGame(), which starts play from them. The
// wait's result is not checked here, so a test that depends on having reached play asserts the
// state itself. The returned client belongs to the harness and must not be used after it.
GameClient& StartSingleGame(GameHarness& h, std::vector<GameRound> rounds, GameSceneDef def = {}) {
    GameClient& a = h.AddClient(def);
    a.Levels().roundLevels = std::move(rounds);
    a.Controller().StartNewGame();
    h.StepUntil([&] { return a.StateName() == "PlayingGameState"; });
    return a;
}

// Finds the countdown under the current player's front UI. Returns null if there is no current
// player, no UI root or no timer, and also for a timer already waiting to be destroyed, so callers
// never take a dying one for the running one.
GameTimer* Timer(const GameClient& c) {
    const IPlayer* rig = c.Model().CurrentPlayer();
    GameTimer* timer = rig && rig->FrontUiRoot() ? rig->FrontUiRoot()->GetComponentInChildren<GameTimer>() : nullptr;
    return timer && !timer->GetGameObject()->IsDestroyPending() ? timer : nullptr;
}

TEST(Countdown, TicksFromTenToZeroThenRemovesARandomBlockAndPassesTheTurn) {
    GameHarness h;
    GameClient& a = StartSingleGame(h, {Round(1, TwoBlockLayout())});
    ASSERT_EQ(a.StateName(), "PlayingGameState");
    h.Step(1);
    // The timer goes with the turn: held by a Ref, it tests false once it has been destroyed.
    const engine::Ref<GameTimer> timer(Timer(a));
    ASSERT_TRUE(timer);
    ASSERT_NE(timer->leftTime, nullptr);
    EXPECT_EQ(timer->leftTime->text, "0:10") << "the whole countdown shows from the turn's first frame";
    std::vector<std::string> texts;
    std::vector<float> at;
    float elapsed = 0.0f;
    // Ends when the timer is destroyed, replaced by another turn's timer or stopped. The 15 s
    // limit keeps a countdown that never ends from hanging the test.
    while (timer && Timer(a) == timer.Get() && !timer->stopped && elapsed < 15.0f) {
        const std::string before = timer->leftTime ? timer->leftTime->text : "";
        h.Step(1);
        elapsed += Frame;
        // Checked again because the step may have destroyed the timer. Only a changed text is
        // recorded, so at holds the moment each new label appeared.
        if (timer && timer->leftTime && timer->leftTime->text != before) {
            texts.push_back(timer->leftTime->text);
            at.push_back(elapsed);
        }
    }
    const std::vector<std::string> expected{"0:09", "0:08", "0:07", "0:06", "0:05",
                                            "0:04", "0:03", "0:02", "0:01", "0:00"};
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(at.size(), expected.size());
    EXPECT_NEAR(at.front(), 1.0f, 0.05f);
    EXPECT_NEAR(at.back(), 10.0f, 0.05f);
    // Eleven labels, 0:10 to 0:00, each stand for one second. The first change therefore comes at
    // 1 s, the tenth at 10 s, and the end at 11 s.
    EXPECT_NEAR(elapsed, 11.0f, 0.05f) << "the time is up a second after 0:00 shows";
    h.Step(2);
    EXPECT_TRUE(a.Turns().IsRobotTurn) << "the time-up removal passed the turn";
    EXPECT_EQ(a.world.FindGameObjectsWithTag("BlockItem").size(), 1u);
}

TEST(Robot, TakesABlockThatTouchesNoOtherElseARandomOne) {
    // Three blocks in a row along z at 0.45, 0.475 and 0.5, close enough that each touches its
    // neighbour. The extra block in withFree stands 0.3 away in x and touches nothing.
    LevelInfo touching;
    for (int i = 0; i < 3; ++i) {
        touching.items.push_back({i, "Block", "Block", {0.0f, 0.8125f, 0.45f + 0.025f * float(i)}, {0, 0, 0}});
    }
    LevelInfo withFree = touching;
    withFree.items.push_back({9, "Block", "Block", {0.3f, 0.8125f, 0.5f}, {0, 0, 0}});
    struct Case {
        const char* name;
        LevelInfo layout;
        bool freeBlockGoes;
    };
    // With no free block the choice is random, so the second case can only check that exactly one
    // block went, not which.
    const Case cases[] = {{"the lone block goes", withFree, true}, {"all touch: one of them goes", touching, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        GameClient& a = StartSingleGame(h, {Round(1, c.layout.ToString())});
        h.Step(5);
        const size_t before = a.world.FindGameObjectsWithTag("BlockItem").size();
        // Handing the turn over directly, without a human removal, keeps both the block count and
        // the layout as built. The waits of 1.9 s and then 0.2 s bracket the robot's 2 s.
        a.Turns().IsRobotTurn = true;
        h.StepSeconds(1.9f);
        EXPECT_EQ(a.world.FindGameObjectsWithTag("BlockItem").size(), before) << "not before 2 s";
        h.StepSeconds(0.2f);
        const auto left = a.world.FindGameObjectsWithTag("BlockItem");
        ASSERT_EQ(left.size(), before - 1);
        bool freeLeft = false;
        // The row stands at x = 0 and the lone block at 0.3, so 0.2 tells them apart.
        for (const auto* block : left) freeLeft |= block->GetTransform()->Position().x > 0.2f;
        if (c.freeBlockGoes) {
            EXPECT_FALSE(freeLeft);
        }
        EXPECT_FALSE(a.Turns().IsRobotTurn);
    }
}

TEST(Wand, TakesAStandingBlockOnItsTurnButNotOneFallingThroughIt) {
    GameHarness h;
    GameClient& a = StartSingleGame(h, {Round(1, TwoBlockLayout())});
    h.Step(5);
    Wand* wand = nullptr;
    // Picks a wand with an index of 0 or more; if several qualify, the last one found is used.
    for (Wand* w : a.world.FindObjectsOfType<Wand>()) wand = w->GunIndex >= 0 ? w : wand;
    ASSERT_NE(wand, nullptr);
    auto blocks = a.world.FindGameObjectsWithTag("BlockItem");
    ASSERT_GE(blocks.size(), 2u);
    const size_t before = blocks.size();
    ASSERT_FALSE(a.Turns().IsRobotTurn);

    // A block of a collapsing tower that falls through the hand's wand is not the player's removal.
    auto* falling = blocks[0]->GetComponent<engine::Rigidbody>();
    ASSERT_NE(falling, nullptr);
    falling->SetVelocity({0.0f, -1.0f, 0.0f});
    // Called directly and without a step after the velocity is set, so the block is judged at
    // exactly 1 m/s downwards.
    wand->RemoveBlockByPlayer(blocks[0]);
    EXPECT_FALSE(a.Turns().IsRobotTurn) << "the turn stays";
    EXPECT_FALSE(blocks[0]->IsDestroyPending());

    // This works only because the refused removal above left the turn with the human.
    wand->RemoveBlockByPlayer(blocks[1]);
    EXPECT_TRUE(a.Turns().IsRobotTurn) << "a standing block is taken and the turn passes";
    // A removed block can still be found while its destruction is pending, so the count is read
    // after a step.
    h.Step(1);
    EXPECT_EQ(a.world.FindGameObjectsWithTag("BlockItem").size(), before - 1);
}

TEST(Target, OnlyGroundAndDeskEndTheRoundAndOnlyOnce) {
    GameHarness h;
    GameClient& a = StartSingleGame(h, {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout())});
    h.Step(2);
    auto* target = a.world.FindWithTag("Target")->GetComponent<Target>();
    struct Case {
        const char* name;
        const char* layer;
        const char* state;
        int score;
    };
    // All cases hit the same target in one game, so their order matters: the first two must leave
    // the round running, the desk ends it, and the ground then finds it already over. The score
    // stays at 1 because the second landing adds nothing. No block has been taken, so it is still
    // the human's turn and the point goes to the human.
    const Case cases[] = {
        {"a block", "Distructable", "PlayingGameState", 0},
        {"the player", "Player", "PlayingGameState", 0},
        {"the desk", "Desk", "ScoringGameState", 1},
        {"the ground afterwards", "Ground", "ScoringGameState", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* other = a.world.CreateGameObject(c.layer);
        other->SetLayer(engine::NameToLayer(c.layer));
        // Only the object hit is filled in; its layer is what differs between the cases.
        engine::Collision collision;
        collision.gameObject = other;
        target->OnCollisionEnter(collision);
        EXPECT_EQ(a.StateName(), c.state);
        // A missing property reads as -1, so it can't pass for a score of 0.
        const rooms::Value* score = a.Room().LocalPlayer()->CustomProperties().Get("roundScore");
        EXPECT_EQ(score ? score->AsInt() : -1, c.score);
    }
}

TEST(MatchRules, WinnerMarkIsHalfTheRoundsRoundedUp) {
    GameHarness h;
    GameClient& a = StartSingleGame(h, {Round(1, TwoBlockLayout())});
    GameClient& b = h.AddClient();
    b.Controller().OnMatchButtonPressed();
    ASSERT_TRUE(h.StepUntil([&] { return b.StateName() == "PlayingGameState" && a.Room().PlayerList().size() == 2; }));
    struct Case {
        const char* name;
        int rounds;
        int score1;
        int score2;
        int winner;
    };
    // The mark is 3 for five rounds, 2 for four and 0 for none. At 2:2 of four both players reach
    // it and the lower actor number wins; at 2:2 of five neither does. With no rounds a score of 0
    // is already enough, so actor 1 wins. A winner of 0 means nobody.
    const Case cases[] = {
        {"three of five wins", 5, 3, 2, 1},      {"the second player's three of five", 5, 2, 3, 2},
        {"two of five is not enough", 5, 2, 2, 0}, {"two of four, lower actor", 4, 2, 2, 1},
        {"two of four", 4, 1, 2, 2},             {"empty list: mark 0", 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a.Levels().roundLevels.assign(static_cast<size_t>(c.rounds), Round(1, TwoBlockLayout()));
        // Both scores are written in every case, so nothing carries over from the one before.
        a.Room().GetPlayer(1)->SetCustomProperties(rooms::Table{{"roundScore", c.score1}});
        a.Room().GetPlayer(2)->SetCustomProperties(rooms::Table{{"roundScore", c.score2}});
        const rooms::Player* winner = a.Model().FinalWinningPlayer();
        EXPECT_EQ(winner ? winner->ActorNumber() : 0, c.winner);
    }
    a.Levels().roundLevels.clear();
    EXPECT_TRUE(a.Model().IsGameFinished()) << "an empty round list is always finished";

    // A score change for an actor not in the room still raises both events.
    h.Step(60);
    int hits = 0;
    int updates = 0;
    struct Counter {
        int* hits;
        int* updates;
        void Hit(int, bool) { ++*hits; }
        void Update() { ++*updates; }
    } counter{&hits, &updates};
    b.Network().OnPlayerObjectHit.Add(&counter, &Counter::Hit);
    b.Network().OnUpdateScore.Add(&counter, &Counter::Update);
    const rooms::Table before = a.Room().GetPlayer(1)->CustomProperties();
    // Client a reports the score and client b counts the events, so the message has to pass
    // through the room. That is why the test steps until it arrives.
    a.Model().CountScoreToPlayer(7, 1);
    ASSERT_TRUE(h.StepUntil([&] { return hits == 1; }, 120));
    // More steps after the first hit, so that a repeated event would show up in the counts.
    h.Step(30);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(a.Room().GetPlayer(1)->CustomProperties(), before);
    // The events hold the address of counter, a local that is gone before the harness is, so it
    // must be removed here.
    b.Network().OnPlayerObjectHit.Remove(&counter, &Counter::Hit);
    b.Network().OnUpdateScore.Remove(&counter, &Counter::Update);
}

/// An object of that name shows: active, and not on its way out.
bool Shows(const engine::World& world, const std::string& name) {
    // Goes on past hidden or dying objects of the same name, so one that is replaced while its
    // successor is up still counts as showing.
    for (const engine::Transform* t : world.FindObjectsOfType<engine::Transform>()) {
        const engine::GameObject* object = t->GetGameObject();
        if (object->Name() == name && object->ActiveInHierarchy() && !object->IsDestroyPending()) return true;
    }
    return false;
}

TEST(Connecting, ThreeRetriesFiveSecondsApartThenTheLevelMenu) {
    GameHarness h;
    GameClient& a = h.AddClient();
    // Opened before the button press so that the first refusal is captured as well.
    engine::LogCapture log;
    a.Controller().OnMatchButtonPressed();
    h.Step(1);
    EXPECT_TRUE(Shows(a.world, "NetworkPanel"));
    std::vector<float> retries;
    float elapsed = 0.0f;
    int lastCount = 0;
    while (a.StateName() == "ConnectingGameState" && elapsed < 30.0f) {
        h.Step(1);
        elapsed += Frame;
        // The log is polled once per frame, and a rise in the count gives the time of a retry to
        // within one frame.
        const int count = log.Count("Failed to join game, retrying #");
        if (count != lastCount) retries.push_back(elapsed);
        lastCount = count;
    }
    EXPECT_EQ(a.StateName(), "LoadingGameState");
    ASSERT_EQ(retries.size(), 3u);
    EXPECT_NEAR(retries[1] - retries[0], 5.0f, 0.2f);
    EXPECT_NEAR(retries[2] - retries[1], 5.0f, 0.2f);
    // Once the third retry has failed too: no join is left on its way to a state that follows.
    EXPECT_LT(elapsed - retries[2], 0.5f);
    // One first attempt plus three retries, all refused because no other client has opened a room.
    EXPECT_EQ(log.Count("JoinRandomRoom(): the room server refused it"), 4);
    EXPECT_TRUE(log.Contains("Reached max retry count, please start a new game!"));
    EXPECT_EQ(MenuBar::Instance(a.world)->ShownPanel(), "LoadMenuPanel");
    // The panel is checked a frame after the state has changed, so its removal has had a step to
    // take effect.
    h.Step(1);
    EXPECT_FALSE(Shows(a.world, "NetworkPanel")) << "\"Connecting…\" goes with the joins";
    const auto* toast = a.world.FindObjectOfType<TelvarEngine::Toast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsVisible()) << "and the player is told why the level page came";

    a.Controller().OnMatchButtonPressed();
    EXPECT_EQ(a.StateName(), "ConnectingGameState");
    h.Step(1);
    // The count is still that of the first attempt: one step into the new state, its own retries
    // have not run out.
    EXPECT_EQ(log.Count("Reached max retry count"), 1) << "a new connecting state counts from 0";
}

// A state that writes its start, end and finish into a trace shared by reference, so the entries
// of several probes fall into one order. The hook runs between the two entries of InitState(),
// where a nested change of state becomes visible.
class Probe final : public BaseGameState {
public:
    Probe(std::string n, std::vector<std::string>& trace, std::function<void()> onInit = {})
        : name(std::move(n)), trace(trace), onInit(std::move(onInit)) {}
    void InitState() override {
        trace.push_back("init " + name);
        if (onInit) onInit();
        trace.push_back("init done " + name);
    }
    void FinishState() override { trace.push_back("finish " + name); }
    std::string ToString() const override { return name; }

private:
    std::string name;
    std::vector<std::string>& trace;
    std::function<void()> onInit;
};

TEST(StateMachine, AChangeInsideInitStateRunsToCompletion) {
    GameHarness h;
    GameClient& a = h.AddClient();
    std::vector<std::string> trace;
    GameModel& model = a.Model();
    // The inner change happens while the outer InitState() is still running. The outer state is
    // finished first, then the inner one initialised completely, and only then does control return
    // to the outer. The outer probe still reads its own name after that, so the model must keep a
    // replaced state alive until its InitState() has returned.
    model.ChangeGameState(std::make_unique<Probe>("outer", trace, [&] {
        model.ChangeGameState(std::make_unique<Probe>("inner", trace));
    }));
    EXPECT_EQ(model.ActiveGameState()->ToString(), "inner");
    const std::vector<std::string> expected{"init outer", "finish outer", "init inner", "init done inner",
                                            "init done outer"};
    EXPECT_EQ(trace, expected);
    // Later frames must not bring the outer state back.
    h.Step(2);
    EXPECT_EQ(model.ActiveGameState()->ToString(), "inner");
}

}  // namespace
}  // namespace tower::test

namespace tower::test {
namespace {

TEST(MatchRules, LastRoundStartsOverAndTheRobotWandIsMadeOnce) {
    GameHarness h;
    GameClient& a = StartSingleGame(h, {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout())});
    engine::LogCapture log;
    // With two rounds, the first call moves from round 0 to 1, which is the last, so the game
    // counts as finished. The second call wraps to 0 instead of running past the list.
    a.Model().LoadNextRound();
    EXPECT_EQ(a.Model().CurrentLevel(), 1);
    EXPECT_TRUE(a.Model().IsGameFinished());
    a.Model().LoadNextRound();
    EXPECT_EQ(a.Model().CurrentLevel(), 0);
    EXPECT_TRUE(log.Contains("LoadNextRound(): last round was reached, will start over from round #0"));

    const Wand* robot = a.Model().DummyWand();
    ASSERT_NE(robot, nullptr);
    // The single-player start has already made the robot's wand. Asking again must keep that same
    // object, and the count below shows that no second one stands beside it.
    a.Model().CreateDummyPlayer();
    h.Step(2);
    EXPECT_EQ(a.Model().DummyWand(), robot);
    int robots = 0;
    for (const Wand* wand : a.world.FindObjectsOfType<Wand>()) robots += wand->GunIndex == Wand::RobotGunIndex;
    EXPECT_EQ(robots, 1);
}

}  // namespace
}  // namespace tower::test

namespace tower::test {
namespace {

TEST(MatchRules, StatisticsAnswerAddsTheLocalScoreAndPoints) {
    GameHarness h;
    GameClient& a = StartSingleGame(h, {Round(1, TwoBlockLayout())});
    // These two values are the score and points expected in the log line; the record supplies only
    // its stat_id of 7 there.
    a.Room().LocalPlayer()->SetCustomProperties(rooms::Table{{"roundScore", 3}, {"roundPoint", 600}});
    Statistic record;
    record.stat_id = 7;
    record.total_count = 1000;
    record.total_success = 4;
    struct Case {
        const char* name;
        std::vector<Statistic> answer;
        const char* logged;
    };
    // The second, blank record shows that the first one is used. A null logged means that nothing
    // may be written, which is what an empty answer must lead to.
    const Case cases[] = {
        {"first record", {record, Statistic{}}, "OnGetStatistic: score = 3, points = 600, stat_id = 7"},
        {"empty answer", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the first case's line can't be found in the second.
        engine::LogCapture log;
        a.Model().OnGetStatistic(c.answer);
        EXPECT_EQ(log.Contains("OnGetStatistic:"), c.logged != nullptr);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

}  // namespace
}  // namespace tower::test
