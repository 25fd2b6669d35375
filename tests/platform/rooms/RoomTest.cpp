/*
 * Drives several clients against a room server and compares what each of them sees of players,
 * master, properties, events and expiring seats and rooms. A test sends a request from a client,
 * pumps the harness until a state or a recorded callback line shows the effect, and then checks
 * the rest. The server's clock, h.now, is moved by hand, so lifetimes expire without waiting.
 * Actor numbers follow the order of joining, so a line such as playerLeft 2 names the second one
 * in. The last test does without the harness and steps its worlds itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RoomsHarness.h"
#include "platform/engine/core/GameObject.h"
#include "platform/rooms/RoomBehaviour.h"

namespace rooms::test {
namespace {

// Keeps the order of PlayerList, so a comparison with {1, 2, 3} checks the order as well as the
// members.
std::vector<int> Actors(const Client& client) {
    std::vector<int> out;
    for (const Player* p : client.PlayerList()) out.push_back(p->ActorNumber());
    return out;
}

TEST(Rooms, ActorsCountFromOneAndTheMasterSwitchesWhenItLeaves) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    Peer& c = h.AddPeer();
    a.client->CreateRoom(RoomOptions{});
    ASSERT_TRUE(h.PumpUntil([&] { return a.client->InRoom(); }));
    EXPECT_TRUE(a.recorder.Has("created"));
    for (Peer* p : {&b, &c}) {
        // Each join completes before the next is sent, which fixes b as actor 2 and c as actor 3.
        p->client->JoinRandomRoom();
        ASSERT_TRUE(h.PumpUntil([&] { return p->client->InRoom(); }));
        EXPECT_FALSE(p->recorder.Has("created"));
        EXPECT_TRUE(p->recorder.Has("joined"));
    }
    ASSERT_TRUE(h.PumpUntil([&] { return a.client->PlayerList().size() == 3; }));
    EXPECT_EQ(Actors(*a.client), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Actors(*c.client), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c.client->LocalPlayer()->ActorNumber(), 3);
    EXPECT_EQ(b.client->CurrentRoom().name, a.client->CurrentRoom().name);
    EXPECT_FALSE(a.client->CurrentRoom().name.empty());
    EXPECT_TRUE(a.client->IsMasterClient());
    EXPECT_FALSE(b.client->IsMasterClient());
    EXPECT_TRUE(b.client->GetPlayer(1)->IsMasterClient());
    EXPECT_TRUE(a.recorder.Has("entered 2") && a.recorder.Has("entered 3"));
    // NextPlayer goes up by actor number and wraps: after 1 comes 2, after 3 comes 1. Once actor 1
    // has left, the same call with 3 gives 2.
    EXPECT_EQ(b.client->NextPlayer(1)->ActorNumber(), 2);
    EXPECT_EQ(b.client->NextPlayer(3)->ActorNumber(), 1);

    a.client->LeaveRoom(false);
    // b and c learn of the change separately, so both are awaited. The lowest remaining number, 2,
    // takes over.
    ASSERT_TRUE(h.PumpUntil([&] { return b.client->IsMasterClient() && c.recorder.Has("master 2"); }));
    EXPECT_TRUE(a.recorder.Has("leftRoom"));
    EXPECT_FALSE(a.client->InRoom());
    EXPECT_TRUE(a.client->IsConnectedAndReady());
    for (Peer* p : {&b, &c}) {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(p->recorder.Count("playerLeft 1"), 1);
        EXPECT_EQ(p->recorder.Count("master 2"), 1);
        EXPECT_EQ(Actors(*p->client), (std::vector<int>{2, 3}));
        EXPECT_EQ(p->client->MasterClient()->ActorNumber(), 2);
    }
    EXPECT_EQ(c.client->NextPlayer(3)->ActorNumber(), 2);
    EXPECT_FALSE(c.recorder.Has("master 3"));
}

TEST(Rooms, JoinRandomFailureReachesEachRegisteredCallbackOnce) {
    struct Case {
        const char* name;
        RoomOptions options;  // of the one room there is, if any
        bool makeRoom;
    };
    RoomOptions full;
    // The owner fills the only place.
    full.maxPlayers = 1;
    RoomOptions closed;
    closed.isOpen = false;
    RoomOptions hidden;
    hidden.isVisible = false;
    const Case cases[] = {
        {"no room at all", {}, false},
        {"the only room is full", full, true},
        {"the only room is closed", closed, true},
        {"the only room is invisible", hidden, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        if (c.makeRoom) {
            Peer& owner = h.AddPeer();
            owner.client->CreateRoom(c.options);
            ASSERT_TRUE(h.PumpUntil([&] { return owner.client->InRoom(); }));
        }
        Peer& p = h.AddPeer();
        Recorder second;
        Recorder removed;
        p.client->AddCallbackTarget(&second);
        p.client->AddCallbackTarget(&second);  // registering twice still delivers once
        p.client->AddCallbackTarget(&removed);
        p.client->RemoveCallbackTarget(&removed);
        ASSERT_TRUE(p.client->JoinRandomRoom());
        ASSERT_TRUE(h.PumpUntil([&] { return p.recorder.Has("joinRandomFailed 101 No match found"); }));
        // One more pump, so that a second delivery would be recorded before the counts are
        // checked.
        h.Pump();
        EXPECT_EQ(p.recorder.Count("joinRandomFailed 101 No match found"), 1);
        EXPECT_EQ(second.Count("joinRandomFailed 101 No match found"), 1);
        EXPECT_TRUE(removed.lines.empty());
        EXPECT_FALSE(p.client->InRoom());
        EXPECT_TRUE(p.client->IsConnectedAndReady()) << "ready to try again";
    }
}

TEST(Rooms, PropertiesAreReadBackAtOnceAndReachEveryPeer) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});
    Player* localA = a.client->LocalPlayer();
    localA->SetCustomProperties(Table{{"position", 0}, {"roundScore", 0}, {"name", "YOU"}});
    // The fallback of -1 differs from the stored 0, so a value of the wrong type would show.
    EXPECT_EQ(localA->CustomProperties().Get("position")->AsInt(-1), 0) << "local copy at once";
    ASSERT_TRUE(h.PumpUntil([&] { return b.recorder.Has("props 1"); }));
    EXPECT_EQ(b.client->GetPlayer(1)->CustomProperties().Get("name")->AsString(), "YOU");
    EXPECT_TRUE(a.recorder.Has("props 1")) << "changes are broadcast to the sender too";

    // Any actor may write any actor's table.
    b.client->GetPlayer(1)->SetCustomProperties(Table{{"roundScore", 2}, {"position", Value()}});
    // The number in props 1 is the actor whose table changed, not the writer. The first line came
    // from a's own change, the second comes from b's.
    ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Count("props 1") == 2; }));
    // The new table is merged into the stored one: roundScore goes from 0 to 2, position
    // disappears, and name, which b did not mention, stays.
    EXPECT_EQ(localA->CustomProperties().Get("roundScore")->AsInt(), 2);
    EXPECT_FALSE(localA->CustomProperties().Contains("position")) << "nil removes the key";
    EXPECT_EQ(localA->CustomProperties().Get("name")->AsString(), "YOU");

    // A table over the server's limit is refused and not broadcast.
    b.client->LocalPlayer()->SetCustomProperties(Table{{"blob", std::string(20000, 'x')}});
    // There is no callback to wait for here, so a second of pumping gives a wrong broadcast the
    // time to arrive.
    h.Pump(60);
    EXPECT_FALSE(a.recorder.Has("props 2"));
    EXPECT_FALSE(a.client->GetPlayer(2)->CustomProperties().Contains("blob"));
}

TEST(Rooms, EventsReachTheirReceiverGroup) {
    struct Case {
        const char* name;
        ReceiverGroup receivers;
        int sender;  // index into the peers; 0 is the master
        // Indexed like the peers: a, b, c, with a as the master.
        std::vector<bool> reached;
    };
    const Case cases[] = {
        {"others from the master", ReceiverGroup::Others, 0, {false, true, true}},
        {"all from the master", ReceiverGroup::All, 0, {true, true, true}},
        {"master from the master", ReceiverGroup::MasterClient, 0, {true, false, false}},
        {"others from a guest", ReceiverGroup::Others, 1, {true, false, true}},
        {"all from a guest", ReceiverGroup::All, 1, {true, true, true}},
        {"master from a guest", ReceiverGroup::MasterClient, 1, {true, false, false}},
    };
    // One room serves all rows, so each row clears the recorded events and uses its own code, 1 to
    // 6, none of them the marker's 200.
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    Peer& c = h.AddPeer();
    h.MakeRoom(a, {&b, &c});
    Peer* peers[] = {&a, &b, &c};
    int code = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ++code;
        for (Peer* p : peers) p->recorder.events.clear();
        const Table payload{{0, 7}, {1, true}};
        ASSERT_TRUE(peers[row.sender]->client->RaiseEvent(static_cast<std::uint8_t>(code), payload, row.receivers));
        // A marker to everyone afterwards: once it is in, the event had its chance to arrive.
        peers[row.sender]->client->RaiseEvent(200, Value(), ReceiverGroup::All);
        // Looking at the last event is enough because the same peer sent the marker after the
        // event, and the two arrive in that order.
        ASSERT_TRUE(h.PumpUntil([&] {
            for (Peer* p : peers) {
                if (p->recorder.events.empty() || p->recorder.events.back().code != 200) return false;
            }
            return true;
        }));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(peers[i]->name);
            const auto& events = peers[i]->recorder.events;
            // A reached peer holds two events, the tested one and then the marker; a peer left out
            // holds the marker alone. The size is tested first, so events[0] is compared only when
            // both are there.
            const bool got = events.size() == 2 && events[0].code == code;
            EXPECT_EQ(got, row.reached[i]);
            if (got) {
                EXPECT_EQ(events[0].sender, peers[row.sender]->client->LocalPlayer()->ActorNumber());
                EXPECT_EQ(events[0].customData, Value(payload));
            }
        }
    }
}

TEST(Rooms, CachedEventsReachLateJoinersAndGoWithTheirSender) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});
    // Three fates: 10 is cached and its sender stays, 11 is not cached, 12 is cached but its
    // sender leaves. Only 10 remains for the late joiner.
    a.client->RaiseEvent(10, "kept", ReceiverGroup::Others, true);
    a.client->RaiseEvent(11, "not kept", ReceiverGroup::Others, false);
    b.client->RaiseEvent(12, "kept until b leaves", ReceiverGroup::Others, true);
    // Seeing 12 at a and 11 at b shows that the server has handled all three events before b
    // leaves, since 10 was sent ahead of 11.
    ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("event 12 from 2") && b.recorder.Has("event 11 from 1"); }));
    b.client->LeaveRoom(false);
    ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("playerLeft 2"); }));

    Peer& c = h.AddPeer();
    c.client->JoinRoom(a.client->CurrentRoom().name);
    ASSERT_TRUE(h.PumpUntil([&] { return c.client->InRoom(); }));
    // Cached events may arrive after the join itself, so another pump comes before the checks.
    h.Pump();
    EXPECT_EQ(c.recorder.Count("event 10 from 1"), 1);
    EXPECT_FALSE(c.recorder.Has("event 11 from 1"));
    EXPECT_FALSE(c.recorder.Has("event 12 from 2"));
    ASSERT_FALSE(c.recorder.events.empty());
    EXPECT_EQ(c.recorder.events.front().customData.AsString(), "kept");
}

TEST(Rooms, RejoinWorksInsideThePlayerTimeToLiveOnly) {
    struct Case {
        const char* name;
        double secondsAway;
        bool rejoined;
    };
    const Case cases[] = {
        {"back after 2 s of 5", 2.0, true},
        {"back after 6 s of 5", 6.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Peer& a = h.AddPeer();
        Peer& b = h.AddPeer();
        RoomOptions options;
        options.playerTtlMs = 5000;
        // An empty room would close at once, but a stays in it while b is away, so only the seat's
        // lifetime is at work.
        options.emptyRoomTtlMs = 0;
        h.MakeRoom(a, {&b}, options);
        // A mark on the seat: finding the score of 4 after the rejoin shows that the old seat came
        // back, not a fresh one.
        b.client->LocalPlayer()->SetCustomProperties(Table{{"roundScore", 4}});
        ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("props 2"); }));

        b.client->Disconnect();
        // The seat's time starts when the server handles the disconnect, so this must come before
        // the clock is moved.
        ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("playerLeft 2"); }));
        EXPECT_TRUE(b.recorder.Has("disconnected disconnected by the client"));
        EXPECT_EQ(a.client->PlayerList().size(), 1u) << "an inactive player is not listed";
        h.now += c.secondsAway;
        // Lets the server run at the new time and drop a seat that is past its 5 s before b asks
        // for it.
        h.Pump(5);

        ASSERT_TRUE(b.client->ReconnectAndRejoin());
        EXPECT_FALSE(b.client->ReconnectAndRejoin()) << "one request at a time";
        ASSERT_TRUE(h.PumpUntil([&] { return b.client->InRoom() || b.recorder.Has("joinFailed 106 No seat to rejoin"); }));
        EXPECT_EQ(b.client->InRoom(), c.rejoined);
        if (c.rejoined) {
            EXPECT_EQ(b.client->LocalPlayer()->ActorNumber(), 2);
            EXPECT_EQ(b.client->LocalPlayer()->CustomProperties().Get("roundScore")->AsInt(), 4);
            // The first entered 2 is from the original join, the second from the rejoin.
            ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Count("entered 2") == 2; }));
            EXPECT_EQ(a.client->PlayerList().size(), 2u);
        } else {
            EXPECT_EQ(b.recorder.Count("joined"), 1) << "only the first join";
            EXPECT_TRUE(b.client->IsConnectedAndReady());
            EXPECT_EQ(a.client->PlayerList().size(), 1u);
        }
    }
}

TEST(Rooms, QuittingFreesTheSeatAtOnceAndRunsNoCallback) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    RoomOptions options;
    options.playerTtlMs = 60000;  // a dropped player's seat would wait a minute
    h.MakeRoom(a, {&b}, options);
    const size_t linesBefore = b.recorder.lines.size();

    // Close waits for the server, which here runs beside it as it would in its own process.
    std::atomic<bool> closing{true};
    // The harness cannot be pumped while Close blocks the test's thread, so this thread alone
    // services the server in the meantime. The flag is shared between the two threads, hence
    // atomic.
    std::thread server([&] {
        while (closing) h.server.Service(1);
    });
    b.client->Close(std::chrono::seconds(10));
    closing = false;
    // The server thread must have ended before the PumpUntil below, which services the same server
    // from this thread.
    server.join();

    EXPECT_EQ(b.client->State(), ClientState::Disconnected);
    EXPECT_EQ(b.recorder.lines.size(), linesBefore) << "the program is ending: no callback";
    ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("playerLeft 2"); }));
    // Passing true also lists inactive players. A held seat would make this 2, and with 60 s to
    // live it would still be there.
    EXPECT_EQ(a.client->PlayerList(true).size(), 1u) << "the seat is freed, not kept for a rejoin";
}

TEST(Rooms, AConnectAskedWhileTheLinkClosesStartsOnceItHasClosed) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});

    b.client->LeaveAndDisconnect();
    ASSERT_EQ(b.client->State(), ClientState::Disconnecting);
    ASSERT_TRUE(b.client->Connect(h.Settings(), "1.0"));
    // The first connectedToMaster is from h.AddPeer, the second from the connect that waited for
    // the close.
    ASSERT_TRUE(h.PumpUntil([&] { return b.recorder.Count("connectedToMaster") == 2; }));
    EXPECT_FALSE(b.recorder.Has("disconnected disconnected by the client")) << "the close was asked for: no news";
    EXPECT_TRUE(a.recorder.Has("playerLeft 2"));
    EXPECT_EQ(a.client->PlayerList(true).size(), 1u) << "the leave went before the close";

    ASSERT_TRUE(b.client->JoinRoom(a.client->CurrentRoom().name));
    EXPECT_TRUE(h.PumpUntil([&] { return b.client->InRoom() && a.client->PlayerList().size() == 2; }));
}

TEST(Rooms, AnEmptyRoomStaysForItsTimeToLiveThenCloses) {
    struct Case {
        const char* name;
        int emptyRoomTtlMs;
        double secondsEmpty;
        bool stillOpen;
    };
    const Case cases[] = {
        {"no time to live", 0, 0.0, false},
        {"inside 2 s", 2000, 1.0, true},
        {"after 2 s", 2000, 3.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Peer& a = h.AddPeer();
        RoomOptions options;
        options.emptyRoomTtlMs = c.emptyRoomTtlMs;
        a.client->CreateRoom(options);
        ASSERT_TRUE(h.PumpUntil([&] { return a.client->InRoom(); }));
        const std::string name = a.client->CurrentRoom().name;
        a.client->LeaveRoom(false);
        ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("leftRoom"); }));
        // The room has been empty since the leave awaited above, so its age is now secondsEmpty: 1
        // s of 2 keeps it, 3 s of 2 closes it.
        h.now += c.secondsEmpty;
        h.Pump(3);
        EXPECT_EQ(h.server.Core().FindRoom(name) != nullptr, c.stillOpen);
        Peer& b = h.AddPeer();
        b.client->JoinRoom(name);
        ASSERT_TRUE(h.PumpUntil([&] { return b.client->InRoom() || b.recorder.Has("joinFailed 104 Room not found"); }));
        EXPECT_EQ(b.client->InRoom(), c.stillOpen);
    }
}

// Counts entering players as a component of a world. The test never registers it as a callback
// target, so reports can reach it only by way of RoomBehaviour.
class EnteredCounter : public RoomBehaviour {
public:
    void OnPlayerEnteredRoom(Player*) override { ++entered; }
    int entered = 0;
};

TEST(Rooms, ComponentsHearReportsOnlyWhileEnabled) {
    Harness h;
    Peer& a = h.AddPeer();
    auto* listening = a.world.CreateGameObject("Listening")->AddComponent<EnteredCounter>();
    auto* disabled = a.world.CreateGameObject("Disabled")->AddComponent<EnteredCounter>();
    disabled->SetEnabled(false);
    a.client->CreateRoom(RoomOptions{});
    ASSERT_TRUE(h.PumpUntil([&] { return a.client->InRoom(); }));
    Peer& b = h.AddPeer();
    b.client->JoinRandomRoom();
    ASSERT_TRUE(h.PumpUntil([&] { return listening->entered == 1; }));
    EXPECT_EQ(disabled->entered, 0);
    // The two swap roles while b is in the room; b then leaves and comes back to cause one more
    // report.
    listening->SetEnabled(false);
    disabled->SetEnabled(true);
    b.client->LeaveRoom(false);
    ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("playerLeft 2"); }));
    b.client->JoinRandomRoom();
    ASSERT_TRUE(h.PumpUntil([&] { return disabled->entered == 1; }));
    EXPECT_EQ(listening->entered, 1);
    a.world.DestroyImmediate(disabled->GetGameObject());
    b.client->LeaveRoom(false);
    h.Pump();  // a report after the destruction must not reach the destroyed component
}

TEST(Rooms, EmbeddedServerServesThisClientAndOthers) {
    engine::World worldA;
    auto* a = worldA.AddSystem<Client>(worldA);
    ClientSettings settings;  // no server host: start one in-process
    ASSERT_TRUE(a->Connect(settings, "1.0"));
    ASSERT_NE(a->EmbeddedServer(), nullptr);
    // The frame limit keeps a failed connect from hanging the test; the ASSERT after the loop
    // reports it.
    for (int i = 0; i < 2000 && !a->IsConnectedAndReady(); ++i) worldA.Step(1.0f / 60.0f);
    ASSERT_TRUE(a->IsConnectedAndReady());
    RoomOptions options;
    options.maxPlayers = 2;
    a->CreateRoom(options);
    for (int i = 0; i < 2000 && !a->InRoom(); ++i) worldA.Step(1.0f / 60.0f);
    ASSERT_TRUE(a->InRoom());
    EXPECT_TRUE(a->IsMasterClient());

    engine::World worldB;
    auto* b = worldB.AddSystem<Client>(worldB);
    ClientSettings remote;
    remote.serverHost = "127.0.0.1";
    remote.serverPort = a->EmbeddedServer()->Port();
    ASSERT_TRUE(b->Connect(remote, "1.0"));
    bool asked = false;
    // Both worlds are stepped in turn: b needs its frames to connect and join, a needs its own to
    // hear of b's arrival.
    for (int i = 0; i < 3000 && !(b->InRoom() && a->PlayerList().size() == 2); ++i) {
        worldA.Step(1.0f / 60.0f);
        worldB.Step(1.0f / 60.0f);
        // JoinRandomRoom returns whether the request was taken; until it is, the loop tries again,
        // and afterwards it does not ask twice.
        if (!asked && b->IsConnectedAndReady()) asked = b->JoinRandomRoom();
    }
    EXPECT_TRUE(b->InRoom());
    EXPECT_EQ(a->PlayerList().size(), 2u);
}

}  // namespace
}  // namespace rooms::test
