#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "RoomsHarness.h"
#include "platform/engine/core/GameObject.h"

namespace rooms::test {
namespace {

// The defaults make a valid handshake; passing another protocol number makes one that the server
// must refuse.
Bytes Hello(int protocol = kProtocolVersion, const char* appVersion = "1.0") {
    return EncodeMessage(Message{Op::Hello, {{param::Version, protocol}, {param::AppVersion, appVersion}}});
}

TEST(BadInput, AGarbledPeerIsClosedAndTheRoomKeepsWorking) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});
    const Bytes join = EncodeMessage(Message{Op::JoinRoom, {{param::RoomName, a.client->CurrentRoom().name}}});
    Bytes truncated = join;
    truncated.resize(truncated.size() / 2);
    Bytes flipped = join;
    for (size_t i = 1; i < flipped.size(); i += 3) flipped[i] ^= 0x5a;
    struct Case {
        const char* name;
        std::vector<Bytes> packets;  // sent in order after connecting
        DisconnectCause cause;
    };
    const Case cases[] = {
        {"garbage before the handshake", {{0xde, 0xad, 0xbe, 0xef}}, DisconnectCause::MalformedMessage},
        {"an operation before the handshake", {join}, DisconnectCause::MalformedMessage},
        {"another protocol version", {Hello(kProtocolVersion + 1)}, DisconnectCause::ProtocolMismatch},
        {"truncated join", {Hello(), truncated}, DisconnectCause::MalformedMessage},
        {"garbled join", {Hello(), flipped}, DisconnectCause::MalformedMessage},
        {"unknown operation in the room", {Hello(), join, EncodeValue(Array{99, Table{}})}, DisconnectCause::MalformedMessage},
        {"a server-only operation", {Hello(), join, EncodeMessage(Message{Op::Joined, {}})}, DisconnectCause::MalformedMessage},
        {"oversized", {Hello(), join, EncodeMessage(Message{Op::RaiseEvent, {{param::Data, std::string(70000, 'x')}}})},
         DisconnectCause::MessageTooLarge},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer raw(h.server.Port());
        ASSERT_TRUE(h.PumpUntil([&] {
            raw.Service();
            return raw.connected;
        }));
        for (const Bytes& packet : c.packets) raw.Send(packet);
        ASSERT_TRUE(h.PumpUntil([&] {
            raw.Service();
            return raw.disconnected;
        }));
        EXPECT_EQ(static_cast<DisconnectCause>(raw.disconnectData), c.cause);
        EXPECT_TRUE(h.RoomStillWorks(a, b, ++round));
        EXPECT_EQ(a.client->PlayerList().size(), 2u);
    }
    EXPECT_EQ(h.server.Core().SessionCount(), 2u);
}

TEST(BadInput, RefusedRequestsAnswerWithAnErrorAndChangeNothing) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    a.world.Templates().Register("Block", [](engine::GameObject& root) { root.AddComponent<NetworkView>(); });
    b.world.Templates().Register("Block", [](engine::GameObject& root) { root.AddComponent<NetworkView>(); });
    h.MakeRoom(a, {&b});
    const int viewId = a.client->Instantiate("Block", {}, engine::Quaternion::identity())->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.PumpUntil([&] { return b.client->GetView(viewId) != nullptr; }));

    RawPeer raw(h.server.Port());
    ASSERT_TRUE(h.PumpUntil([&] {
        raw.Service();
        return raw.connected;
    }));
    raw.Send(Hello());
    raw.Send(Message{Op::RaiseEvent, {{param::Code, 1}}});  // not in a room yet
    raw.Send(Message{Op::JoinRoom, {{param::RoomName, a.client->CurrentRoom().name}}});
    ASSERT_TRUE(h.PumpUntil([&] {
        raw.Service();
        return a.client->PlayerList().size() == 3;
    }));
    struct Case {
        const char* name;
        Message message;
        short code;
    };
    const Case cases[] = {
        {"destroy another actor's object", {Op::Destroy, {{param::ViewId, viewId}}}, error::NotAllowed},
        {"destroy an unknown object", {Op::Destroy, {{param::ViewId, 424242}}}, error::UnknownObject},
        {"give away another actor's object", {Op::TransferOwnership, {{param::ViewId, viewId}, {param::Owner, 2}}}, error::NotAllowed},
        {"call on an unknown object", {Op::Rpc, {{param::ViewId, 55555}, {param::Method, "PlaySound"}}}, error::UnknownObject},
        {"instantiate under another actor's view id", {Op::Instantiate, {{param::ViewId, 10001}, {param::TemplateName, "Block"}}}, error::InvalidRequest},
        {"instantiate at a position that is not a number",
         {Op::Instantiate, {{param::ViewId, 30001}, {param::TemplateName, "Block"}, {param::Position, engine::Vector3{NAN, 0, 0}}}},
         error::InvalidRequest},
        {"event code out of range", {Op::RaiseEvent, {{param::Code, 300}}}, error::InvalidRequest},
        {"properties of an unknown actor", {Op::SetProperties, {{param::Actor, 9}, {param::Properties, Table{}}}}, error::InvalidRequest},
        {"join while in a room", {Op::JoinRandom, {}}, error::AlreadyInRoom},
    };
    raw.received.clear();
    for (const auto& c : cases) raw.Send(c.message);
    ASSERT_TRUE(h.PumpUntil([&] {
        raw.Service();
        return std::count_if(raw.received.begin(), raw.received.end(),
                             [](const Message& m) { return m.op == Op::OperationFailed; }) >= 9;
    }));
    std::vector<short> codes;
    for (const auto& m : raw.received) {
        if (m.op == Op::OperationFailed) codes.push_back(static_cast<short>(m.Int(param::Code)));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_LT(i, codes.size());
        EXPECT_EQ(codes[i], cases[i].code);
    }
    EXPECT_FALSE(raw.disconnected);
    h.Pump();
    EXPECT_NE(a.client->GetView(viewId), nullptr);
    EXPECT_NE(b.client->GetView(viewId), nullptr);
    EXPECT_EQ(a.client->GetView(viewId)->OwnerActorNr(), 1);
    EXPECT_TRUE(h.RoomStillWorks(a, b, 1));
}

TEST(BadInput, AFloodingPeerIsDisconnectedAlone) {
    ServerSettings settings;
    settings.messageBurst = 50;
    settings.messageRate = 10;
    Harness h(settings);
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});
    RawPeer raw(h.server.Port());
    ASSERT_TRUE(h.PumpUntil([&] {
        raw.Service();
        return raw.connected;
    }));
    raw.Send(Hello());
    raw.Send(Message{Op::JoinRoom, {{param::RoomName, a.client->CurrentRoom().name}}});
    for (int i = 0; i < 200; ++i) raw.Send(Message{Op::RaiseEvent, {{param::Code, 5}, {param::Receivers, 0}}});
    ASSERT_TRUE(h.PumpUntil([&] {
        raw.Service();
        return raw.disconnected;
    }));
    EXPECT_EQ(static_cast<DisconnectCause>(raw.disconnectData), DisconnectCause::TooManyMessages);
    EXPECT_LT(a.recorder.Count("event 5 from 3"), 50);
    ASSERT_TRUE(h.PumpUntil([&] { return a.client->PlayerList().size() == 2; }));
    h.now += 10.0;  // the others' allowance refills
    EXPECT_TRUE(h.RoomStillWorks(a, b, 1));
}

TEST(BadInput, ASilentPeerTimesOutAndTheMasterSwitches) {
    ServerSettings settings;
    settings.link.timeoutMinMs = 200;
    settings.link.timeoutMaxMs = 400;
    Harness h(settings);
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    h.MakeRoom(a, {&b});
    // a stops answering: only the server and b keep running.
    bool switched = false;
    for (int i = 0; i < 1500 && !switched; ++i) {
        h.server.Service(2);
        b.world.Step(1.0f / 60.0f);
        switched = b.client->IsMasterClient();
    }
    EXPECT_TRUE(switched);
    EXPECT_TRUE(b.recorder.Has("playerLeft 1"));
    EXPECT_EQ(b.client->PlayerList().size(), 1u);
}

TEST(BadInput, ClientsOfDifferentVersionsNeverShareARoom) {
    Harness h;
    Peer& a = h.AddPeer("1.0");
    a.client->CreateRoom(RoomOptions{});
    ASSERT_TRUE(h.PumpUntil([&] { return a.client->InRoom(); }));
    struct Case {
        const char* name;
        const char* version;
        bool byName;
        std::string expected;  // recorder line, or "joined"
    };
    // The room of a differs in version alone, so random matching must not find it, and even its
    // correct name must be answered as if no such room existed.
    const Case cases[] = {
        {"same version, random", "1.0", false, "joined"},
        {"other version, random", "2.0", false, "joinRandomFailed 101 No match found"},
        {"other version, by name", "2.0", true, "joinFailed 104 Room not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Peer& p = h.AddPeer(c.version);
        ASSERT_TRUE(p.client->IsConnectedAndReady());
        c.byName ? p.client->JoinRoom(a.client->CurrentRoom().name) : p.client->JoinRandomRoom();
        ASSERT_TRUE(h.PumpUntil([&] { return p.recorder.Has(c.expected); }));
        // A peer that was turned away must not be left half inside a room.
        EXPECT_EQ(p.client->InRoom(), c.expected == "joined");
    }
}

TEST(BadInput, AClientThatFindsNoServerReportsWhy) {
    engine::World world;
    auto* client = world.AddSystem<Client>(world);
    Recorder recorder;
    client->AddCallbackTarget(&recorder);
    ClientSettings settings;
    settings.serverHost = "127.0.0.1";
    settings.serverPort = 9;  // discard port: nobody answers
    settings.connectTimeoutMs = 300;
    // True means just that the attempt has started; the failure arrives later through the
    // callback.
    ASSERT_TRUE(client->Connect(settings, "1.0"));
    // 400 steps with a 5 ms sleep give at least 2 s, well over the 300 ms connect timeout.
    for (int i = 0; i < 400 && client->State() != ClientState::Disconnected; ++i) {
        world.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(recorder.Has("disconnected cannot connect"));
    EXPECT_FALSE(client->ReconnectAndRejoin()) << "there is no room to go back to";
}

}  // namespace
}  // namespace rooms::test
