// Quotas of the room server against one hostile peer or address, with a real match beside it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>

#include "RoomsHarness.h"
#include "platform/engine/log/Log.h"

namespace rooms::test {
namespace {

Message Hello() { return Message{Op::Hello, {{param::Version, kProtocolVersion}, {param::AppVersion, "1.0"}}}; }

/// Rooms that ask to live forever and keep what a leaver leaves, each filled with cached events
/// and objects carrying 4 KiB payloads, then left.
std::vector<Message> RoomSpam(int rooms) {
    std::vector<Message> out{Hello()};
    // Forty payloads of 4 KiB make 160 KiB of events and as much of objects per room, more than
    // the 64 KiB and 128 KiB budgets set in the spam test, so both kinds run into refusals.
    const std::string payload(4096, 'x');
    for (int r = 0; r < rooms; ++r) {
        out.push_back(Message{Op::CreateRoom,
                              {{param::PlayerTtl, -1},
                               {param::EmptyRoomTtl, std::numeric_limits<int>::max()},
                               {param::CleanupCache, false}}});
        for (int i = 1; i <= 40; ++i) {
            out.push_back(Message{Op::RaiseEvent, {{param::Code, 1}, {param::Data, payload}, {param::Cache, true}}});
            out.push_back(Message{Op::Instantiate,
                                  {{param::ViewId, kViewIdsPerActor + i}, {param::TemplateName, "Block"}, {param::Data, payload}}});
        }
        out.push_back(Message{Op::LeaveRoom, {{param::Inactive, false}}});
    }
    return out;
}

// failedOp matters only when op is OperationFailed: it picks the refusals of that one request.
// Count(peer, Op::OperationFailed, Op::CreateRoom) gives the refused creates, while Count(peer,
// Op::Joined) ignores the third argument.
int Count(const RawPeer& peer, Op op, Op failedOp = Op::Hello) {
    int n = 0;
    for (const Message& m : peer.received) {
        if (m.op == op && (op != Op::OperationFailed || m.Int(param::Operation) == static_cast<int>(failedOp))) ++n;
    }
    return n;
}

/// A raw peer from this address, connected and greeted.
std::unique_ptr<RawPeer> Greeted(Harness& h) {
    auto peer = std::make_unique<RawPeer>(h.server.Port());
    EXPECT_TRUE(h.PumpUntil([&] {
        peer->Service();
        return peer->connected;
    }));
    peer->Send(Hello());
    return peer;
}

// Does its work in the constructor: connects, sends the spam in one go and pumps until the creates
// and leaves are answered. The peer is kept as a member so that its replies can be counted
// afterwards.
struct Spammer {
    Spammer(Harness& h, int rooms) : peer(h.server.Port()) {
        EXPECT_TRUE(h.PumpUntil([&] {
            peer.Service();
            return peer.connected;
        }));
        for (const Message& m : RoomSpam(rooms)) peer.Send(m);
        // Every create answered, and every leave (refused outside a room too).
        EXPECT_TRUE(h.PumpUntil([&] {
            peer.Service();
            // With 8 rooms asked for and 3 allowed, 3 Joined and 5 refused creates add up to 8.
            // The leave after a refused create is itself refused, so the leaves need the same kind
            // of sum.
            return Count(peer, Op::Joined) + Count(peer, Op::OperationFailed, Op::CreateRoom) == rooms &&
                   Count(peer, Op::Left) + Count(peer, Op::OperationFailed, Op::LeaveRoom) == rooms;
        }, 20000));
    }
    int Created() const { return Count(peer, Op::Joined); }
    RawPeer peer;
};

TEST(RoomQuotas, OnePeersRoomSpamIsRefusedWhileAMatchGoesOn) {
    ServerSettings limits;
    // Three per peer and six per address make both limits bite: the match takes one room, the
    // first spammer three, and the second gets only two before the address is full.
    limits.maxRoomsPerPeer = 3;
    limits.maxRoomsPerAddress = 6;
    limits.maxCachedEventBytes = 64 * 1024;
    limits.maxRoomObjectBytes = 128 * 1024;
    limits.statusInterval = 30.0;
    Harness h(limits);
    engine::LogCapture log;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});  // the match: one room of this address
    const size_t matchBytes = h.server.Core().HeldBytes();

    Spammer first(h, 8);
    EXPECT_EQ(first.Created(), 3) << "rooms per connection";
    EXPECT_TRUE(h.RoomStillWorks(a, b, 1));
    Spammer second(h, 8);
    EXPECT_EQ(second.Created(), 2) << "rooms per address, the match's room counted";
    EXPECT_TRUE(h.RoomStillWorks(a, b, 2));
    EXPECT_EQ(h.server.Core().RoomCount(), 6u);

    // Each spam room filled its budgets and no further.
    const size_t budget = limits.maxCachedEventBytes + limits.maxRoomObjectBytes;
    const size_t held = h.server.Core().HeldBytes() - matchBytes;
    // The budget is 64 KiB + 128 KiB = 192 KiB per room, so five spam rooms may hold at most 960
    // KiB and must hold more than 768 KiB. The slack is there because a budget need not fill to
    // its last byte.
    EXPECT_LE(held, 5 * budget);
    EXPECT_GT(held, 5 * budget * 8 / 10) << "the spam was kept up to the budgets";
    for (const RawPeer* spam : {&first.peer, &second.peer}) {
        EXPECT_GT(Count(*spam, Op::OperationFailed, Op::RaiseEvent), 0) << "cache full";
        EXPECT_GT(Count(*spam, Op::OperationFailed, Op::Instantiate), 0) << "object budget spent";
    }
    // While the clock stands, each class of refusal is written once.
    EXPECT_EQ(log.Count("too many rooms from one connection"), 1);
    EXPECT_EQ(log.Count("too many rooms from one address"), 1);

    // "Forever" was granted the longest empty-room lifetime, no more.
    h.now += limits.maxEmptyRoomTtl - 1.0;
    // With a lifetime of 60 s this runs at 59 s: the spam rooms are still open and the 30 s status
    // interval has passed, so the status line shows 6 rooms and 4 peers, two players and two
    // spammers. The next step, at 61 s, closes the spam rooms.
    h.Pump();
    EXPECT_EQ(h.server.Core().RoomCount(), 6u);
    h.now += 2.0;
    h.Pump();
    EXPECT_EQ(h.server.Core().RoomCount(), 1u);
    EXPECT_EQ(h.server.Core().HeldBytes(), matchBytes);
    EXPECT_TRUE(h.RoomStillWorks(a, b, 3));
    EXPECT_TRUE(log.Contains("more in the last")) << "the held-back refusals are counted";
    EXPECT_TRUE(log.Contains("Server: status: 6 rooms, 4 peers, ")) << "due after 30 s";
    EXPECT_TRUE(log.Contains("MiB resident"));
}

TEST(RoomQuotas, LifetimesAskedForAreBoundedByTheServer) {
    struct Case {
        const char* name;
        int askedMs;
        bool seat;        // a seat waiting for its player, else an empty room
        double grantedS;  // seconds it is kept
    };
    const Case cases[] = {
        {"a seat asked forever", -1, true, 60.0},
        {"a seat asked for a month", std::numeric_limits<int>::max(), true, 60.0},
        {"a seat asked for five seconds", 5000, true, 5.0},
        {"an empty room asked for a month", std::numeric_limits<int>::max(), false, 60.0},
        {"an empty room asked for five seconds", 5000, false, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Peer& a = h.AddPeer();
        Peer& b = h.AddPeer();
        RoomOptions options;
        (c.seat ? options.playerTtlMs : options.emptyRoomTtlMs) = c.askedMs;
        h.MakeRoom(a, {&b}, options);
        const std::string name = a.client->CurrentRoom().name;
        // An inactive seat still counts among the server's actors, so 2 means that b's seat is
        // held and 1 that it has lapsed.
        auto kept = [&] {
            const ServerRoom* room = h.server.Core().FindRoom(name);
            return c.seat ? room && room->actors.size() == 2 : room != nullptr;
        };
        // In the seat case a stays, so the room itself cannot expire; in the other case both leave
        // for good and no seat is held.
        if (c.seat) {
            b.client->LeaveRoom(true);
        } else {
            a.client->LeaveRoom(false);
            b.client->LeaveRoom(false);
        }
        // The server must have handled the leaves before the clock moves, or the lifetime would
        // count from the later time.
        ASSERT_TRUE(h.PumpUntil([&] {
            return b.recorder.Has("leftRoom") && (c.seat ? a.recorder.Has("playerLeft 2") : a.recorder.Has("leftRoom"));
        }));
        // Half a second on either side of the limit: 59.5 s and 60.5 s for the capped cases, 4.5 s
        // and 5.5 s for the short ones.
        h.now += c.grantedS - 0.5;
        h.Pump();
        EXPECT_TRUE(kept());
        h.now += 1.0;
        h.Pump();
        EXPECT_FALSE(kept());
    }
}

TEST(RoomQuotas, OneAddressConnectionSpamIsRefusedWhileAMatchGoesOn) {
    ServerSettings limits;
    limits.maxPeersPerAddress = 8;
    // Above the cap of 8, so that both refusals occur: some attempts pass the burst and meet the
    // connection cap, the rest exceed the burst.
    limits.connectBurst = 12;
    Harness h(limits);
    engine::LogCapture log;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});

    // 200 connections at once from another loopback address.
    EnetHostPtr spam = BoundHost("127.0.0.2", 200);
    ASSERT_TRUE(spam) << "127.0.0.2 cannot be bound";
    ENetAddress server{};
    enet_address_set_host(&server, "127.0.0.1");
    server.port = h.server.Port();
    // enet_host_connect only starts the handshake and returns null when the host has no free peer
    // slot; the connections complete while serviceSpam runs.
    for (int i = 0; i < 200; ++i) ASSERT_NE(enet_host_connect(spam.get(), &server, kChannelCount, 0), nullptr);
    int connected = 0;
    auto serviceSpam = [&] {
        ENetEvent event;
        // A timeout of 0 drains the waiting events without blocking the harness. A received packet
        // belongs to the receiver and would leak if it were not destroyed.
        while (enet_host_service(spam.get(), &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    };
    ASSERT_TRUE(h.PumpUntil([&] {
        serviceSpam();
        return connected == 8;
    }));
    EXPECT_TRUE(h.RoomStillWorks(a, b, 1));
    Peer& late = h.AddPeer();
    EXPECT_TRUE(late.client->IsConnectedAndReady()) << "a real player still gets in";
    // Gives the other 192 attempts time to go on trying, so that a late success would raise the
    // count above 8.
    for (int i = 0; i < 300; ++i) {
        h.Pump(1);
        serviceSpam();
    }
    EXPECT_EQ(connected, 8) << "the refused attempts never got a slot";
    EXPECT_EQ(h.server.Core().SessionCount(), 3u + 8u);
    EXPECT_TRUE(h.RoomStillWorks(a, b, 2));
    // The clock stands: one line per class of refusal, the rest counted.
    EXPECT_EQ(log.Count("refused a connection from 127.0.0.2: too many connections from one address"), 1);
    EXPECT_EQ(log.Count("refused a connection from 127.0.0.2: too many connection attempts from one address"), 1);
    EXPECT_EQ(log.Count("refused a connection from 127.0.0.1"), 0);
}

/// Rooms made before the joiner comes whose members are gone or silent.
struct PreMade {
    const char* name;
    std::function<void(Harness&, std::vector<std::unique_ptr<RawPeer>>&)> make;
};

// A failed ASSERT returns from Await only; the calling code goes on with the failure recorded.
void Await(Harness& h, RawPeer& peer, Op op, int count) {
    ASSERT_TRUE(h.PumpUntil([&] {
        peer.Service();
        return Count(peer, op) >= count;
    }));
}

TEST(JoinRandom, SeatsTheJoinerWithTheWaitingPlayerNotInAPreMadeRoom) {
    const PreMade cases[] = {
        {"three empty rooms kept open",
         [](Harness& h, auto& raws) {
             auto& raw = raws.emplace_back(Greeted(h));
             for (int i = 0; i < 3; ++i) {
                 raw->Send(Message{Op::CreateRoom, {{param::EmptyRoomTtl, 60000}}});
                 raw->Send(Message{Op::LeaveRoom, {}});
             }
             Await(h, *raw, Op::Left, 3);
         }},
        {"three rooms held by members that fell silent",
         [](Harness& h, auto& raws) {
             for (int i = 0; i < 3; ++i) {
                 // A new reference each round, because growing the vector can move its elements.
                 auto& raw = raws.emplace_back(Greeted(h));
                 raw->Send(Message{Op::CreateRoom, {}});
                 Await(h, *raw, Op::Joined, 1);
             }
             h.now += h.server.Core().Settings().idleAfter + 1.0;
         }},
        {"a room whose only member left its seat for a rejoin",
         [](Harness& h, auto& raws) {
             auto& raw = raws.emplace_back(Greeted(h));
             raw->Send(Message{Op::CreateRoom, {{param::PlayerTtl, 60000}}});
             raw->Send(Message{Op::LeaveRoom, {{param::Inactive, true}}});
             Await(h, *raw, Op::Left, 1);
         }},
    };
    for (const PreMade& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.keepAliveSeconds = 0.05;
        // Declared after the harness, so the raw peers are destroyed before the server they talk
        // to.
        std::vector<std::unique_ptr<RawPeer>> raws;
        c.make(h, raws);
        // Makes sure there is a room to pass over: without one, the failure to find a match would
        // prove nothing.
        ASSERT_GE(h.server.Core().RoomCount(), 1u);
        Peer& joiner = h.AddPeer();
        joiner.client->JoinRandomRoom();
        ASSERT_TRUE(h.PumpUntil([&] { return joiner.recorder.Has("joinRandomFailed 101 No match found"); }))
            << "nobody to play with in any of them";

        Peer& host = h.AddPeer();
        host.client->CreateRoom(RoomOptions{});
        ASSERT_TRUE(h.PumpUntil([&] { return host.client->InRoom(); }));
        // The host says nothing for longer than the idle time: its keep-alive still counts.
        h.now += h.server.Core().Settings().idleAfter + 1.0;
        // Keep-alives need real time here, not h.now: 200 ms leave room for about four at 50 ms.
        // The result of PumpUntil is ignored because it serves only as a timed pump.
        const auto since = std::chrono::steady_clock::now();
        h.PumpUntil([&] { return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(200); });
        joiner.client->JoinRandomRoom();
        ASSERT_TRUE(h.PumpUntil([&] { return joiner.client->InRoom() && host.client->PlayerList().size() == 2; }));
        EXPECT_EQ(joiner.client->CurrentRoom().name, host.client->CurrentRoom().name);
    }
}

}  // namespace
}  // namespace rooms::test
