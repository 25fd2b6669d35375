// The room protocol between two game clients on the real room server: event receivers, payloads,
// and a two-player round whose turn passes between the actor numbers.

#include <gtest/gtest.h>

#include "../game/GameHarness.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/LevelMgr.h"
#include "game/PlayerFactory.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "game/TurnMgr.h"
#include "network/NetworkController.h"
#include "network/NetworkEvent.h"
#include "platform/engine/core/GameObject.h"
#include "platform/rooms/Client.h"

namespace tower::test {
namespace {

// Records the events of one client in order of arrival. A round without a winner is stored as 0,
// which no player here has as an actor number.
struct Listener {
    std::vector<std::pair<int, bool>> hits;
    std::vector<int> winners;
    void Hit(int id, bool positive) { hits.emplace_back(id, positive); }
    void Won(rooms::Player* p) { winners.push_back(p ? p->ActorNumber() : 0); }
};

// Starts with two clients in one room, both playing. The first client starts the game and is the
// master with actor number 1; the second joins as actor 2. The tests rely on this order for turns,
// winners and seat colours.
class TwoPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        a = &h.AddClient();
        // The second round is what play moves on to after the first has been scored.
        a->Levels().roundLevels = {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout())};
        a->Controller().StartNewGame();
        ASSERT_TRUE(h.StepUntil([&] { return a->StateName() == "PlayingGameState"; }));
        b = &h.AddClient();
        b->Controller().OnMatchButtonPressed();
        // The joiner's state, the master's player list and the joiner's block copies are updated
        // separately, so the wait covers all three before a test uses them.
        ASSERT_TRUE(h.StepUntil([&] {
            return b->StateName() == "PlayingGameState" && a->Room().PlayerList().size() == 2 &&
                   b->world.FindGameObjectsWithTag("BlockItem").size() == 2;
        }));
        // Some extra steps let things settle before the tests compare positions.
        h.Step(30);
    }
    GameHarness h;
    GameClient* a = nullptr;
    GameClient* b = nullptr;
};

TEST_F(TwoPlayers, StateEventsGoToOthersTheRestToAll) {
    struct Case {
        const char* name;
        std::function<void(NetworkController&)> raise;
        const char* senderState;
        const char* otherState;
    };
    // The order matters: b goes from playing to scoring, to finished and back to playing, so the
    // last case also restores the state for the part below. The sender stays in play throughout,
    // as it does not receive its own state events.
    const Case cases[] = {
        {"TO_SCORING_STATE", [](NetworkController& n) { n.NotifyChangeToScoringingState(); }, "PlayingGameState",
         "ScoringGameState"},
        {"TO_FINISHED_STATE", [](NetworkController& n) { n.NotifyChangeToFinishedState(); }, "PlayingGameState",
         "FinishedGameState"},
        {"TO_PLAYING_STATE", [](NetworkController& n) { n.NotifyChangeToPlayingState(); }, "PlayingGameState",
         "PlayingGameState"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise(a->Network());
        ASSERT_TRUE(h.StepUntil([&] { return b->StateName() == c.otherState; }, 120));
        // If the event did come back to the sender, these steps would give it time to arrive
        // before the state is checked.
        h.Step(10);
        EXPECT_EQ(a->StateName(), c.senderState);
    }

    Listener onA;
    Listener onB;
    for (auto [client, listener] : {std::pair{a, &onA}, std::pair{b, &onB}}) {
        client->Network().OnPlayerObjectHit.Add(listener, &Listener::Hit);
        client->Network().OnRoundEnded.Add(listener, &Listener::Won);
    }
    a->Network().NotifyObjectHit(2, true);
    // A null player covers a round without a winner, and it must reach the listeners as null.
    a->Network().NotifyRoundEnded(nullptr);
    a->Network().NotifyRoundEnded(a->Room().GetPlayer(2));
    // A TRAP_HIT without its keys, and an unknown code, change nothing.
    a->Room().RaiseEvent(static_cast<std::uint8_t>(NetworkEvent::TRAP_HIT), rooms::Table{{0, 2}}, rooms::ReceiverGroup::All);
    a->Room().RaiseEvent(static_cast<std::uint8_t>(NetworkEvent::TRAP_HIT), rooms::Value{}, rooms::ReceiverGroup::All);
    a->Room().RaiseEvent(7, rooms::Value{}, rooms::ReceiverGroup::All);
    // The wait ends when the valid round events are in. The malformed ones were raised after them,
    // so 20 more steps give these time to arrive and do harm, if they can.
    ASSERT_TRUE(h.StepUntil([&] { return onA.winners.size() == 2 && onB.winners.size() == 2; }, 120));
    h.Step(20);
    for (const Listener* l : {&onA, &onB}) {
        // One hit per client, the sender included: the valid event reaches everyone once, and the
        // two bad TRAP_HIT events add none.
        EXPECT_EQ(l->hits, (std::vector<std::pair<int, bool>>{{2, true}}));
        EXPECT_EQ(l->winners, (std::vector<int>{0, 2}));
    }
    for (auto [client, listener] : {std::pair{a, &onA}, std::pair{b, &onB}}) {
        // The listeners are locals and die before the clients held by the fixture, so they must be
        // taken off the events first.
        client->Network().OnPlayerObjectHit.Remove(listener, &Listener::Hit);
        client->Network().OnRoundEnded.Remove(listener, &Listener::Won);
    }
}

TEST_F(TwoPlayers, TheTowerAgreesAndTheTurnPassesBetweenActors) {
    for (engine::GameObject* block : a->world.FindGameObjectsWithTag("BlockItem")) {
        const auto* view = block->GetComponent<rooms::NetworkView>();
        // Both clients give a networked block the same view id, so the copy can be looked up by it
        // and compared to within 1 cm.
        const rooms::NetworkView* copy = b->Room().GetView(view->ViewId());
        ASSERT_NE(copy, nullptr);
        EXPECT_LT(engine::Vector3::Distance(copy->GetTransform()->Position(), block->GetTransform()->Position()), 0.01f);
    }
    EXPECT_EQ(a->Turns().CurrentPlayer()->ActorNumber(), 1) << "the master keeps the turn when a player joins";
    EXPECT_FALSE(b->Turns().ShouldPlay(b->Room().LocalPlayer())) << "the joiner waits for the first SetPlayer";

    // Actor 1 removes B through its wand; the turn goes to actor 2 on both peers.
    engine::GameObject* blockB = nullptr;
    for (engine::GameObject* block : a->world.FindGameObjectsWithTag("BlockItem")) {
        // The layout's two blocks are told apart by x; the one beyond 0.1 is the block without the
        // target.
        if (block->GetTransform()->Position().x > 0.1f) blockB = block;
    }
    ASSERT_NE(blockB, nullptr);
    a->PointWandAt(blockB->GetTransform()->Position());
    // Both conditions are read from the other client, so they hold only once the removal and the
    // new turn have crossed the network.
    ASSERT_TRUE(h.StepUntil([&] {
        return b->Turns().CurrentPlayer() && b->Turns().CurrentPlayer()->ActorNumber() == 2 &&
               b->world.FindGameObjectsWithTag("BlockItem").size() == 1;
    }, 120));
    // Takes the wand away from the blocks so that it does not touch another one during the other
    // player's turn.
    a->PointWandAt({0.0f, 1.5f, -1.0f});
    EXPECT_TRUE(b->Turns().ShouldPlay(b->Room().LocalPlayer()));
    EXPECT_FALSE(a->Turns().ShouldPlay(a->Room().LocalPlayer()));

    // Actor 2 topples the target: actor 1, whose turn it now is, wins the round on both peers.
    engine::GameObject* blockA = b->world.FindGameObjectsWithTag("BlockItem").front();
    b->PointWandAt(blockA->GetTransform()->Position());
    ASSERT_TRUE(h.StepUntil([&] { return b->StateName() == "ScoringGameState" && a->StateName() == "ScoringGameState"; },
                            300));
    EXPECT_EQ(a->Turns().CurrentPlayer()->ActorNumber(), 1);
    ASSERT_TRUE(h.StepUntil([&] {
        // The score is read from b's view of player 1, which shows that it was shared. Until it
        // arrives the property may be absent, hence the null check.
        const rooms::Value* score = b->Room().GetPlayer(1)->CustomProperties().Get("roundScore");
        return score && score->AsInt() == 1;
    }));
    ASSERT_TRUE(h.StepUntil([&] { return b->StateName() == "PlayingGameState"; }, 300)) << "the master's next round";
}

TEST_F(TwoPlayers, SeatMarkersShowTheirPlayersColours) {
    // Finds the seat's marker by its path in the given client's world and reads the main colour of
    // its material.
    const auto colourOf = [](const GameClient& c, const char* seat) {
        return c.world.Find(std::string("PlayerSpawnPoints/") + seat)->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetMainColor();
    };
    for (const GameClient* c : {a, b}) {
        // Seat 0 belongs to the first player and seat 1 to the second. Checking both clients shows
        // that they agree on the seating.
        EXPECT_EQ(colourOf(*c, "SpawnPoint0"), PlayerFactory::GetColor(0));
        EXPECT_EQ(colourOf(*c, "SpawnPoint1"), PlayerFactory::GetColor(1));
    }
    b->Controller().LeaveMatch();
    ASSERT_TRUE(h.StepUntil([&] { return a->Room().PlayerList().size() == 1; }));
    // The index -1 stands for a free seat. Seat 0 keeps its colour, so a leaving player does not
    // shift the others.
    EXPECT_EQ(colourOf(*a, "SpawnPoint1"), PlayerFactory::GetColor(-1)) << "grey once the seat is free";
    EXPECT_EQ(colourOf(*a, "SpawnPoint0"), PlayerFactory::GetColor(0));
}

}  // namespace
}  // namespace tower::test
