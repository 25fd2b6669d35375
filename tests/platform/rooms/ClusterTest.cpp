// Three real room servers registered in a real Redis, a matchmaker in front: players are sent on
// to servers with room and matched across them; a server killed drops out and takes only its
// own matches with it.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "ChildProcess.h"
#include "RedisServer.h"
#include "RoomsHarness.h"
#include "platform/rooms/RoomRegistry.h"

namespace rooms::test {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

/// Every test client comes from 127.0.0.1, so the per-address quotas are lifted.
const std::vector<std::string> kOneAddressManyPlayers = {"--max-peers-per-address", "4095", "--max-rooms-per-address", "4095",
                                                          "--connect-rate", "1000000", "--connect-burst", "1000000"};

struct Cluster {
    Cluster() {
        for (int i = 0; i < 3; ++i) servers.push_back(Start("server" + std::to_string(i), {}));
        matchmaker = Start("matchmaker", {"--matchmaker"});
        for (const auto& s : servers) ports.push_back(s->WaitForListeningPort());
        matchmakerPort = matchmaker->WaitForListeningPort();
    }

    std::unique_ptr<ChildProcess> Start(const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--registry", redis.Url(), "--max-peers", "512"};
        args.insert(args.end(), kOneAddressManyPlayers.begin(), kOneAddressManyPlayers.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(BLOCKTOWER_ROOMS_BINARY, args, folder.Path() / (name + ".log"));
    }

    /// Addresses of the servers the registry lists, once `count` are listed; empty after 10 s.
    std::set<std::string> Listed(size_t count) {
        auto registry = RoomRegistry::Connect(redis.Url());
        for (auto end = std::chrono::steady_clock::now() + 10s; registry && std::chrono::steady_clock::now() < end;) {
            auto live = (*registry)->LiveServers();
            if (live && live->size() == count) {
                std::set<std::string> out;
                for (const auto& entry : *live) out.insert(entry.address);
                return out;
            }
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    /// The matchmaker has read `count` servers from the registry.
    bool MatchmakerSees(size_t count) const {
        const std::string line = "Matchmaker: " + std::to_string(count) + " room servers:";
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            const std::string log = matchmaker->Log();
            const auto at = log.rfind("Matchmaker: ");
            if (at != std::string::npos && log.compare(at, line.size(), line) == 0) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string Logs() const {
        std::string out = "matchmaker:\n" + matchmaker->Log();
        for (const auto& s : servers) out += "server:\n" + s->Log();
        return out;
    }

    test_support::RedisServer redis;
    test_support::TempFolder folder;
    std::vector<std::unique_ptr<ChildProcess>> servers;
    std::unique_ptr<ChildProcess> matchmaker;
    std::vector<int> ports;
    int matchmakerPort = 0;
};

/// Library-level players, each with its world, all pointed at the matchmaker.
struct Players {
    explicit Players(int port) {
        settings.serverHost = "127.0.0.1";
        settings.serverPort = static_cast<std::uint16_t>(port);
        settings.link.timeoutMinMs = 1000;  // a dead server is noticed within two seconds
        settings.link.timeoutMaxMs = 2000;
    }

    Peer& Add() {
        peers.push_back(std::make_unique<Peer>("p" + std::to_string(peers.size())));
        ClientSettings s = settings;
        s.nickName = peers.back()->name;
        peers.back()->client->Connect(s, "1.0");
        return *peers.back();
    }

    /// Steps every world until `done` or `limit` of real time.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (done()) return true;
            for (auto& p : peers) p->world.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    ClientSettings settings;
    std::vector<std::unique_ptr<Peer>> peers;
};

/// Asks again through the matchmaker after a refusal: a room counted as waiting may have filled.
void RetryThroughMatchmaker(Peer& p, const ClientSettings& settings, bool create) {
    Client& c = *p.client;
    if (c.InRoom() || c.State() == ClientState::Joining || c.State() == ClientState::Connecting ||
        c.State() == ClientState::Handshaking || c.State() == ClientState::Disconnecting) {
        return;
    }
    if (c.State() == ClientState::Disconnected) {
        ClientSettings s = settings;
        s.nickName = p.name;
        c.Connect(s, "1.0");
        return;
    }
    if (c.ConnectedServer().port != settings.serverPort) {
        c.Disconnect();  // refused on a room server: back to the matchmaker
        return;
    }
    if (create) {
        RoomOptions options;
        options.maxPlayers = 2;
        c.CreateRoom(options);
    } else {
        c.JoinRandomRoom();
    }
}

bool AllInRooms(const std::vector<Peer*>& group) {
    for (const Peer* p : group) {
        if (!p->client->InRoom()) return false;
    }
    return true;
}

TEST(Cluster, TwoHundredPlayersAreMatchedAcrossThreeServersAndAKilledOneTakesOnlyItsOwnMatches) {
    Cluster cluster;
    ASSERT_FALSE(cluster.redis.Url().empty()) << cluster.redis.Log();
    for (const int port : cluster.ports) ASSERT_NE(port, 0) << cluster.Logs();
    ASSERT_NE(cluster.matchmakerPort, 0) << cluster.Logs();
    ASSERT_EQ(cluster.Listed(3).size(), 3u) << cluster.Logs();
    ASSERT_TRUE(cluster.MatchmakerSees(3)) << cluster.Logs();

    Players players(cluster.matchmakerPort);
    std::vector<Peer*> hosts;
    std::vector<Peer*> guests;
    for (int i = 0; i < 100; ++i) hosts.push_back(&players.Add());
    ASSERT_TRUE(players.PumpUntil([&] {
        for (Peer* h : hosts) RetryThroughMatchmaker(*h, players.settings, true);
        return AllInRooms(hosts);
    })) << cluster.Logs();
    for (int i = 0; i < 100; ++i) guests.push_back(&players.Add());
    ASSERT_TRUE(players.PumpUntil([&] {
        for (Peer* g : guests) RetryThroughMatchmaker(*g, players.settings, false);
        if (!AllInRooms(guests)) return false;
        for (Peer* h : hosts) {
            if (h->client->PlayerList().size() != 2) return false;
        }
        return true;
    })) << cluster.Logs();

    // Every room holds one host and one guest, and the rooms are spread over all three servers.
    std::map<std::uint16_t, int> roomsPerServer;
    std::set<std::string> roomNames;
    for (Peer* h : hosts) {
        ++roomsPerServer[h->client->ConnectedServer().port];
        roomNames.insert(h->client->CurrentRoom().name);
    }
    EXPECT_EQ(roomNames.size(), 100u);
    EXPECT_EQ(roomsPerServer.size(), 3u);
    for (const auto& [port, count] : roomsPerServer) EXPECT_GE(count, 10) << "server " << port;
    // They play: each host's event reaches its guest.
    for (Peer* h : hosts) h->client->RaiseEvent(7, 1);
    ASSERT_TRUE(players.PumpUntil([&] {
        for (Peer* g : guests) {
            if (!g->recorder.Has("event 7 from 1")) return false;
        }
        return true;
    }));

    // One server killed: its players are told the connection is gone; the others play on.
    const auto victim = static_cast<std::uint16_t>(cluster.ports[0]);
    cluster.servers[0]->Signal(SIGKILL);
    const auto killedAt = std::chrono::steady_clock::now();
    auto onVictim = [&](const Peer* p) { return p->client->ConnectedServer().port == victim; };
    ASSERT_TRUE(players.PumpUntil([&] {
        for (const auto& p : players.peers) {
            if (onVictim(p.get()) && p->client->State() != ClientState::Disconnected) return false;
        }
        return true;
    }, 15s));
    for (const auto& p : players.peers) {
        SCOPED_TRACE(p->name);
        if (onVictim(p.get())) {
            EXPECT_TRUE(p->recorder.Has("disconnected time-out"));
        } else {
            EXPECT_TRUE(p->client->InRoom());
            EXPECT_EQ(p->client->PlayerList().size(), 2u);
        }
    }
    for (Peer* h : hosts) {
        if (!onVictim(h)) h->client->RaiseEvent(8, 1);
    }
    ASSERT_TRUE(players.PumpUntil([&] {
        for (Peer* g : guests) {
            if (!onVictim(g) && !g->recorder.Has("event 8 from 1")) return false;
        }
        return true;
    }));

    // Gone from the registry within a few seconds; new rooms go to the live servers.
    const auto listed = cluster.Listed(2);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_LT(std::chrono::steady_clock::now() - killedAt, 8s);
    EXPECT_EQ(listed.count("127.0.0.1:" + std::to_string(victim)), 0u);
    ASSERT_TRUE(cluster.MatchmakerSees(2)) << cluster.Logs();
    std::vector<Peer*> late;
    for (int i = 0; i < 10; ++i) late.push_back(&players.Add());
    ASSERT_TRUE(players.PumpUntil([&] {
        for (Peer* p : late) RetryThroughMatchmaker(*p, players.settings, true);
        return AllInRooms(late);
    })) << cluster.Logs();
    for (Peer* p : late) EXPECT_NE(p->client->ConnectedServer().port, victim);
}

}  // namespace
}  // namespace rooms::test
