/*
 * Runs a room server and its clients in one thread, so nothing arrives unless a test pumps.
 * Harness::AddPeer connects a Peer, whose Recorder turns callbacks into text lines, and PumpUntil
 * alternates the server with the peers' worlds until a condition holds. MakeRoom and
 * RoomStillWorks build on that loop. RawPeer stands outside it: a test calls its Service to see
 * replies.
 */
#include "RoomsHarness.h"

#include <algorithm>
#include <stdexcept>

namespace rooms::test {

bool Recorder::Has(const std::string& line) const { return Count(line) > 0; }

int Recorder::Count(const std::string& line) const {
    // Matches whole lines, so "event 3 from 1" does not count "event 3 from 12".
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The world is declared before the client and the recorder before this body runs, so both exist
// when they are used here.
Peer::Peer(const std::string& n) : client(world.AddSystem<Client>(world)), name(n) { client->AddCallbackTarget(&recorder); }

namespace {
ServerSettings WithClock(ServerSettings settings, double* now) {
    settings.clock = [now] { return *now; };
    return settings;
}
}  // namespace

Harness::Harness(ServerSettings settings) : server(WithClock(std::move(settings), &now)) {
    // Port 0 lets the system choose a free port, and Settings() reads it back from the server.
    const auto status = server.Listen("127.0.0.1", 0);
    if (!status) throw std::runtime_error(status.error());
}

ClientSettings Harness::Settings() const {
    ClientSettings s;
    s.serverHost = "127.0.0.1";
    s.serverPort = server.Port();
    s.keepAliveSeconds = keepAliveSeconds;
    return s;
}

Peer& Harness::AddPeer(const std::string& appVersion) {
    peers.push_back(std::make_unique<Peer>("peer" + std::to_string(peers.size() + 1)));
    Peer& p = *peers.back();
    ClientSettings s = Settings();
    s.nickName = p.name;
    p.client->Connect(s, appVersion);
    PumpUntil([&] { return p.client->IsConnectedAndReady(); });
    return p;
}

bool Harness::PumpUntil(const std::function<bool()>& done, int maxRounds) {
    for (int i = 0; i < maxRounds; ++i) {
        if (done()) return true;
        server.Service(1);
        for (auto& p : peers) p->world.Step(1.0f / 60.0f);
    }
    return done();
}

void Harness::Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        server.Service(1);
        for (auto& p : peers) p->world.Step(1.0f / 60.0f);
    }
}

void Harness::MakeRoom(Peer& a, std::vector<Peer*> others, RoomOptions options) {
    a.client->CreateRoom(options);
    PumpUntil([&] { return a.client->InRoom(); });
    for (Peer* p : others) {
        // The size is taken before the join, and the wait covers both sides: the joiner is in and
        // `a` has seen it. The next join then counts from a settled list.
        const size_t before = a.client->PlayerList().size();
        p->client->JoinRoom(a.client->CurrentRoom().name);
        PumpUntil([&] { return p->client->InRoom() && a.client->PlayerList().size() == before + 1; });
    }
}

bool Harness::RoomStillWorks(Peer& a, Peer& b, int round) {
    // Keeps the low byte, so round 258 gives code 2. Use a fresh code per call on the same peers,
    // since a line recorded earlier satisfies the wait at once.
    const auto code = static_cast<std::uint8_t>(round);
    const std::string asked = "event " + std::to_string(code) + " from 1";
    const std::string answered = "event " + std::to_string(code) + " from 2";
    a.client->RaiseEvent(code, round);
    if (!PumpUntil([&] { return b.recorder.Has(asked); })) return false;
    b.client->RaiseEvent(code, round);
    return PumpUntil([&] { return a.recorder.Has(answered); });
}

EnetHostPtr BoundHost(const char* from, size_t peers) {
    if (!from) return EnetHostPtr(enet_host_create(nullptr, peers, kChannelCount, 0, 0));
    ENetAddress bind{};
    enet_address_set_host(&bind, from);
    bind.port = 0;
    return EnetHostPtr(enet_host_create(&bind, peers, kChannelCount, 0, 0));
}

RawPeer::RawPeer(std::uint16_t port, const char* from) : host(BoundHost(from, 1)) {
    if (!host) throw std::runtime_error(std::string("RawPeer: cannot bind ") + (from ? from : "a UDP socket"));
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    // This starts the handshake; `connected` turns true in a later Service().
    peer = enet_host_connect(host.get(), &address, kChannelCount, 0);
}

RawPeer::~RawPeer() {
    if (peer && !disconnected) enet_peer_disconnect_now(peer, 0);
}

void RawPeer::Send(const Bytes& bytes, std::uint8_t channel) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes the packet over when the send succeeds; after a refusal it is still ours to free.
    if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host.get());
}

void RawPeer::Service() {
    ENetEvent event;
    // A timeout of 0 returns at once, and the loop drains what has arrived.
    while (enet_host_service(host.get(), &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            disconnected = true;
            disconnectData = event.data;
        }
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            auto message = DecodeMessage(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
            if (message) received.push_back(std::move(*message));
            enet_packet_destroy(event.packet);
        }
    }
}

}  // namespace rooms::test
