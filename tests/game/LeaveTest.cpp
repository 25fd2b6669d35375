// Players who come and go at any moment of a match: the one who stays can always finish it, or
// is back in the menu with a popup that says why; nothing waits forever.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "GameHarness.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/IPlayer.h"
#include "game/LevelMgr.h"
#include "game/TurnMgr.h"
#include "game/Wand.h"
#include "network/Connection.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/ui/UIText.h"
#include "platform/rooms/Client.h"

namespace tower::test {
namespace {

rooms::LinkSettings QuickToNoticeSilence() {
    rooms::LinkSettings link;
    link.timeoutMinMs = 200;
    link.timeoutMaxMs = 300;
    link.keepAliveIntervalMs = 40;
    return link;
}

GameSceneDef QuickClient() {
    GameSceneDef def;
    def.rooms.link = QuickToNoticeSilence();
    return def;
}

engine::GameObject* AnyBlock(const engine::World& world) {
    for (engine::GameObject* block : world.FindGameObjectsWithTag("BlockItem")) {
        if (!block->IsDestroyPending()) return block;
    }
    return nullptr;
}

int RobotWands(const engine::World& world) {
    int count = 0;
    for (const Wand* wand : world.FindObjectsOfType<Wand>()) count += wand->GunIndex == Wand::RobotGunIndex;
    return count;
}

/// A popup naming the player who left (the test world has no localized texts, only the name).
bool ShowsPopupNaming(const engine::World& world, const std::string& name) {
    for (const engine::UIText* shown : world.FindObjectsOfType<engine::UIText>()) {
        if (shown->text.find(name) == std::string::npos) continue;
        for (const engine::Transform* t = shown->GetTransform(); t; t = t->Parent()) {
            if (t->GetGameObject()->Name() == "GamePopupPanel" && !t->GetGameObject()->IsDestroyPending()) return true;
        }
    }
    return false;
}

/// Steps in real time (the room links measure silence by the wall clock); whoever's turn it is
/// takes a block.
bool PlayUntil(GameHarness& h, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        for (auto& c : h.clients) {
            if (c->frozen) continue;
            const bool myTurn = c->Turns().ShouldPlay(c->Room().LocalPlayer());
            engine::GameObject* block = myTurn ? AnyBlock(c->world) : nullptr;
            c->PointWandAt(block ? block->GetTransform()->Position() : engine::Vector3{0.0f, 1.5f, -1.0f});
        }
        h.Step(1);
        if (i % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

/// Host and guest in one room, the match restarted for both, two rounds long.
struct Match {
    GameHarness h{QuickToNoticeSilence()};
    GameClient& host = h.AddClient(QuickClient());
    GameClient* guest = nullptr;

    void Start() {
        host.Levels().roundLevels = {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout())};
        host.Controller().StartNewGame();
        ASSERT_TRUE(h.StepUntil([&] { return host.StateName() == "PlayingGameState"; }));
    }
    void Join() {
        guest = &h.AddClient(QuickClient());
        guest->Controller().OnMatchButtonPressed();
    }
    void Joined() {
        Join();
        ASSERT_TRUE(h.StepUntil([&] { return guest->StateName() == "PlayingGameState" && host.Room().PlayerList().size() == 2; }));
        ASSERT_TRUE(h.StepUntil([&] { return RobotWands(host.world) == 0 && AnyBlock(guest->world); }));
    }
};

/// The leaver's game state when it goes: the seven states of the game.
enum class Moment { MainMenu, Connecting, Loading, Initializing, Playing, Scoring, Finished };

const char* NameOf(Moment m) {
    switch (m) {
        case Moment::MainMenu: return "main menu";
        case Moment::Connecting: return "connecting";
        case Moment::Loading: return "loading";
        case Moment::Initializing: return "initializing";
        case Moment::Playing: return "playing";
        case Moment::Scoring: return "scoring";
        case Moment::Finished: return "finished";
    }
    return "";
}

/// Host and guest play the match to the moment both are in that state.
void PlayTo(Match& m, const char* state) {
    ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.StateName() == state && m.guest->StateName() == state; }));
}

/// The match started with both players in it, then played on to the moment's state.
void BothPlayTo(Match& m, Moment moment) {
    m.Start();
    m.Joined();
    if (moment == Moment::Scoring) PlayTo(m, "ScoringGameState");
    if (moment == Moment::Finished) PlayTo(m, "FinishedGameState");
}

/// Brings the guest to the moment.
void GuestReaches(Match& m, Moment moment) {
    switch (moment) {
        case Moment::MainMenu:
            // Back in the menu from the match, which is how a guest leaves a room from there.
            m.Start();
            m.Joined();
            m.guest->Controller().LeaveMatch();
            ASSERT_EQ(m.guest->StateName(), "MainMenuGameState");
            return;
        case Moment::Connecting:
            m.Start();
            m.Join();
            return;
        case Moment::Loading:
            // Its joins found no room and it gave up; the host makes one only then.
            m.Join();
            ASSERT_TRUE(m.h.StepUntil([&] { return m.guest->StateName() == "LoadingGameState"; }, 3000));
            m.Start();
            return;
        case Moment::Initializing:
            // The frame the join completes, before the host has heard of it.
            m.Start();
            m.Join();
            ASSERT_TRUE(m.h.StepUntil([&] { return m.guest->Room().InRoom(); }));
            return;
        case Moment::Playing:
        case Moment::Scoring:
        case Moment::Finished:
            BothPlayTo(m, moment);
            return;
    }
}

void Leave(GameClient& leaver, bool killed) {
    if (killed) {
        leaver.frozen = true;
    } else {
        leaver.Controller().LeaveMatch();
    }
}

TEST(LeaveMoments, TheGuestGoesInAnyStateAndTheHostCanStillFinish) {
    for (const bool killed : {false, true}) {
        for (const Moment moment : {Moment::MainMenu, Moment::Connecting, Moment::Loading, Moment::Initializing,
                                    Moment::Playing, Moment::Scoring, Moment::Finished}) {
            SCOPED_TRACE(std::string(killed ? "killed while " : "leaves while ") + NameOf(moment));
            Match m;
            GuestReaches(m, moment);
            if (HasFatalFailure()) return;
            Leave(*m.guest, killed);
            // A killed player's seat waits out its time-to-live before the robot takes over.
            ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.Room().PlayerList(true).size() == 1; }));
            if (moment == Moment::Finished) {
                EXPECT_EQ(m.host.StateName(), "FinishedGameState");
                m.host.Controller().RepeatMatch();
            }
            ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.StateName() == "FinishedGameState"; }))
                << "the host plays on against the robot; now " << m.host.StateName();
            EXPECT_EQ(RobotWands(m.host.world), 1) << m.host.Room().PlayerList(true).size();
        }
    }
}

/// Brings the host to the moment; in the first three the guest is not with it yet, and joins only
/// once the host is gone. A host never passes through loading: it makes its room, and only a
/// joiner's failed joins end there.
void HostReaches(Match& m, Moment moment) {
    switch (moment) {
        case Moment::MainMenu:
            m.Start();
            m.Joined();
            m.host.Controller().LeaveMatch();
            ASSERT_EQ(m.host.StateName(), "MainMenuGameState");
            return;
        case Moment::Connecting:
            m.host.Levels().roundLevels = {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout())};
            m.host.Controller().StartNewGame();
            ASSERT_EQ(m.host.StateName(), "ConnectingGameState");
            return;
        case Moment::Initializing:
            // The frame its room is made.
            m.host.Levels().roundLevels = {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout())};
            m.host.Controller().StartNewGame();
            ASSERT_TRUE(m.h.StepUntil([&] { return m.host.Room().InRoom(); }));
            return;
        case Moment::Playing:
        case Moment::Scoring:
        case Moment::Finished:
            BothPlayTo(m, moment);
            return;
        case Moment::Loading: FAIL() << "a host never loads";
    }
}

TEST(LeaveMoments, TheHostGoesInAnyStateAndTheGuestIsToldInTheMenuOrPlaysOn) {
    for (const bool killed : {false, true}) {
        for (const Moment moment : {Moment::MainMenu, Moment::Connecting, Moment::Initializing, Moment::Playing,
                                    Moment::Scoring, Moment::Finished}) {
            SCOPED_TRACE(std::string(killed ? "killed while " : "leaves while ") + NameOf(moment));
            Match m;
            HostReaches(m, moment);
            if (HasFatalFailure()) return;
            Leave(m.host, killed);
            if (moment == Moment::Connecting || moment == Moment::Initializing) {
                // A guest coming later is not kept in the room the host left: it finds no match
                // and gives up on the level page, or finds the room of a host killed a moment ago
                // and is told in the menu once the host's silence is noticed. Either way it can
                // start a match of its own from there.
                GameClient& guest = m.h.AddClient(QuickClient());
                guest.Controller().OnMatchButtonPressed();
                ASSERT_TRUE(PlayUntil(m.h,
                                      [&] {
                                          return guest.StateName() == "LoadingGameState" ||
                                                 guest.StateName() == "MainMenuGameState";
                                      }))
                    << "now " << guest.StateName();
                EXPECT_FALSE(guest.Room().InRoom());
                if (guest.StateName() == "MainMenuGameState") {
                    EXPECT_TRUE(ShowsPopupNaming(guest.world, "YOU"));
                }
                // It starts at once: from the menu its link to the gone room may still be closing.
                guest.Levels().roundLevels = {Round(1, TwoBlockLayout()), Round(2, TwoBlockLayout())};
                guest.Controller().StartNewGame();
                ASSERT_TRUE(PlayUntil(
                    m.h, [&] { return guest.StateName() == "FinishedGameState"; }, 6000))
                    << "now " << guest.StateName();
                EXPECT_EQ(RobotWands(guest.world), 1);
                continue;
            }
            GameClient& guest = *m.guest;
            if (moment == Moment::Finished) {
                ASSERT_TRUE(PlayUntil(m.h, [&] { return guest.Room().PlayerList().size() == 1; }));
                PlayUntil(m.h, [] { return false; }, 120);
                EXPECT_EQ(guest.StateName(), "FinishedGameState") << "the result of the finished match stays";
                EXPECT_TRUE(ShowsPopupNaming(guest.world, "YOU"));
                continue;
            }
            ASSERT_TRUE(PlayUntil(m.h, [&] { return guest.StateName() == "MainMenuGameState"; }))
                << "never the result of an unfinished match; now " << guest.StateName();
            EXPECT_TRUE(ShowsPopupNaming(guest.world, "YOU"));
            EXPECT_FALSE(guest.Room().InRoom());
        }
    }
}

TEST(JoinMoments, ASecondPlayerRestartsTheMatchAtAnyMomentAndBothFinishIt) {
    for (const Moment moment : {Moment::Playing, Moment::Scoring, Moment::Finished}) {
        SCOPED_TRACE(std::string("joins while the host is ") + NameOf(moment));
        Match m;
        m.Start();
        if (moment == Moment::Playing) {
            // During the robot's two-second wait.
            ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.Turns().IsRobotTurn; }));
        } else {
            const char* state = moment == Moment::Scoring ? "ScoringGameState" : "FinishedGameState";
            ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.StateName() == state; }));
        }
        m.Join();
        ASSERT_TRUE(m.h.StepUntil([&] { return m.guest->StateName() == "PlayingGameState" && m.host.Room().PlayerList().size() == 2; }));
        ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.StateName() == "PlayingGameState" && RobotWands(m.host.world) == 0; }));
        EXPECT_EQ(m.host.Model().CurrentLevel(), 0) << "the match restarted";
        EXPECT_FALSE(m.host.Turns().IsRobotTurn);
        ASSERT_TRUE(PlayUntil(m.h, [&] {
            return m.host.StateName() == "FinishedGameState" && m.guest->StateName() == "FinishedGameState";
        })) << "host " << m.host.StateName() << ", guest " << m.guest->StateName();
        EXPECT_NE(m.host.Model().FinalWinningPlayer(), nullptr) << "a player, never the robot, wins a two-player match";
        EXPECT_EQ(RobotWands(m.guest->world), 0);
    }
}

TEST(JoinMoments, AGuestComingDuringTheHostsTurnIsToldWhoseTurnItIsAtOnce) {
    Match m;
    m.Start();
    ASSERT_TRUE(m.host.Turns().ShouldPlay(m.host.Room().LocalPlayer())) << "the match opens on the host's turn";
    m.Join();
    // Nobody touches a block, and the turn's countdown is longer than this: the turn stays the host's.
    ASSERT_TRUE(m.h.StepUntil(
        [&] { return m.guest->StateName() == "PlayingGameState" && m.guest->Turns().CurrentPlayer() != nullptr; }, 240))
        << "the guest knows whose turn it is (its banner, outline and timer follow it)";
    EXPECT_EQ(m.guest->Turns().CurrentPlayer()->ActorNumber(), m.host.Room().LocalPlayer()->ActorNumber());
}

}  // namespace
}  // namespace tower::test

namespace tower::test {
namespace {

/// Freezes the client long enough for both ends of its link to give it up, then lets it run.
void DropConnection(GameHarness& h, GameClient& c, const GameClient& other) {
    c.frozen = true;
    ASSERT_TRUE(PlayUntil(h, [&] {
        const auto list = other.Room().PlayerList(true);
        return std::any_of(list.begin(), list.end(), [](const rooms::Player* p) { return p->IsInactive(); });
    })) << "the room marks the silent player inactive";
    c.frozen = false;
}

TEST(Rejoin, ADroppedPlayerGetsItsSeatObjectsScoreAndTurnBackAndTheMatchGoesOn) {
    for (const bool hostDrops : {false, true}) {
        SCOPED_TRACE(hostDrops ? "the host drops" : "the guest drops");
        Match m;
        m.Start();
        m.Joined();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.StateName() == "ScoringGameState"; }));
        ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.StateName() == "PlayingGameState" && AnyBlock(m.guest->world); }));
        GameClient& dropper = hostDrops ? m.host : *m.guest;
        const int actor = dropper.Room().LocalPlayer()->ActorNumber();
        const engine::GameObject* rig = dropper.Model().CurrentPlayer()->SceneObject();
        const int level = m.host.Model().CurrentLevel();
        DropConnection(m.h, dropper, hostDrops ? *m.guest : m.host);
        ASSERT_TRUE(PlayUntil(m.h, [&] { return dropper.Room().InRoom() && !dropper.Controller().IsRejoining(); }))
            << "the drop is noticed and the seat taken back";
        EXPECT_EQ(dropper.Room().LocalPlayer()->ActorNumber(), actor);
        EXPECT_EQ(dropper.Model().CurrentPlayer()->SceneObject(), rig) << "its objects matched up, not made anew";
        EXPECT_EQ(m.host.Model().CurrentLevel(), level) << "no restart";
        EXPECT_EQ(RobotWands(m.host.world), 0);
        ASSERT_TRUE(PlayUntil(m.h, [&] {
            return m.host.StateName() == "FinishedGameState" && m.guest->StateName() == "FinishedGameState";
        })) << "host " << m.host.StateName() << ", guest " << m.guest->StateName();
    }
}

TEST(Rejoin, PastTheTimeToLiveTheHostGoesOnAgainstTheRobot) {
    Match m;
    for (Connection* connection : m.host.world.FindObjectsOfType<Connection>()) connection->playerTtlMs = 1000;
    m.Start();
    m.Joined();
    if (HasFatalFailure()) return;
    m.guest->frozen = true;
    ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.Room().PlayerList(true).size() == 1; }));
    EXPECT_EQ(RobotWands(m.host.world), 1);
    ASSERT_TRUE(PlayUntil(m.h, [&] { return m.host.StateName() == "FinishedGameState"; }));
}

}  // namespace
}  // namespace tower::test
