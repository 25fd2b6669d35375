#include <gtest/gtest.h>

#include "RoomsHarness.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/TransformSync.h"

namespace rooms::test {
namespace {

/// Remembers what its object heard from the network.
class Probe : public engine::Component, public NetworkInstantiateTarget {
public:
    void Awake() override {
        auto* view = GetComponent<NetworkView>();
        view->RegisterMethod("PlayHitFeedback", this, &Probe::PlayHitFeedback);
        view->RegisterMethod("SetPlayer", this, &Probe::SetPlayer);
        view->RegisterMethod<>("Ping", [this] { ++pings; });
    }
    void OnNetworkInstantiate(const InstantiateInfo& info) override {
        instantiated = true;
        creator = info.sender ? info.sender->ActorNumber() : 0;
        data = info.data ? *info.data : Value();
    }
    void PlayHitFeedback(engine::Vector3 position) { hits.push_back(position); }
    void SetPlayer(Player* player) { players.push_back(player ? player->ActorNumber() : 0); }

    bool instantiated = false;
    int creator = -1;
    Value data;
    std::vector<engine::Vector3> hits;
    std::vector<int> players;
    int pings = 0;
};

void RegisterTemplates(Harness& h) {
    for (auto& p : h.peers) {
        p->world.Templates().Register("Block", [](engine::GameObject& root) {
            root.SetTag("BlockItem");
            root.AddComponent<NetworkView>();
            root.AddComponent<Probe>();
            root.AddComponent<TransformSync>();
        });
    }
}

Probe* ProbeOf(const Peer& p, int viewId) {
    NetworkView* view = p.client->GetView(viewId);
    return view ? view->GetComponent<Probe>() : nullptr;
}

struct TwoPeers : ::testing::Test {
    void SetUp() override {
        a = &h.AddPeer();
        b = &h.AddPeer();
        RegisterTemplates(h);
        h.MakeRoom(*a, {b}, options);
    }
    RoomOptions options;
    Harness h;
    Peer* a = nullptr;
    Peer* b = nullptr;
};

TEST_F(TwoPeers, InstantiatedObjectsAppearOnEveryPeerWithTheirData) {
    engine::GameObject* block = a->client->Instantiate("Block", {1, 2, 3}, engine::Quaternion::Euler(0, 90, 0), 0,
                                                       Table{{"kind", "target"}});
    ASSERT_NE(block, nullptr);
    const auto* view = block->GetComponent<NetworkView>();
    EXPECT_EQ(view->ViewId(), 1 * kViewIdsPerActor + 1);
    EXPECT_TRUE(view->IsMine());
    EXPECT_TRUE(block->GetComponent<Probe>()->instantiated) << "the creator's copy hears it too";

    ASSERT_TRUE(h.PumpUntil([&] { return ProbeOf(*b, view->ViewId()) != nullptr; }));
    Probe* remote = ProbeOf(*b, view->ViewId());
    const auto* remoteView = remote->GetComponent<NetworkView>();
    EXPECT_FALSE(remoteView->IsMine());
    EXPECT_EQ(remoteView->OwnerActorNr(), 1);
    EXPECT_EQ(remote->creator, 1);
    EXPECT_EQ(remote->data, Value(Table{{"kind", "target"}}));
    EXPECT_EQ(remote->GetGameObject()->Tag(), "BlockItem");
    EXPECT_LT(engine::Vector3::Distance(remote->GetTransform()->Position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(engine::Quaternion::Angle(remote->GetTransform()->Rotation(), engine::Quaternion::Euler(0, 90, 0)), 0.01f);

    EXPECT_EQ(a->client->Instantiate("NoSuchTemplate", {}, engine::Quaternion::identity()), nullptr);
    b->client->LeaveRoom(false);
    ASSERT_TRUE(h.PumpUntil([&] { return b->recorder.Has("leftRoom"); }));
    EXPECT_EQ(b->client->Instantiate("Block", {}, engine::Quaternion::identity()), nullptr) << "outside a room";
    EXPECT_EQ(b->client->GetView(view->ViewId()), nullptr) << "leaving drops the room's objects";
}

TEST_F(TwoPeers, RemoteCallsRunOnTheirTargetsWithTypedArguments) {
    engine::GameObject* block = a->client->Instantiate("Block", {}, engine::Quaternion::identity());
    const int viewId = block->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.PumpUntil([&] { return ProbeOf(*b, viewId) != nullptr; }));
    Probe* onA = ProbeOf(*a, viewId);
    Probe* onB = ProbeOf(*b, viewId);
    NetworkView* viewOnB = onB->GetComponent<NetworkView>();

    block->GetComponent<NetworkView>()->RPC("PlayHitFeedback", RpcTarget::All, engine::Vector3{0.5f, 1, 0});
    EXPECT_EQ(onA->hits.size(), 1u) << "a call to all runs at once on the caller";
    viewOnB->RPC("SetPlayer", RpcTarget::Others, b->client->LocalPlayer());
    viewOnB->RPC("Ping", RpcTarget::MasterClient);
    viewOnB->RPC("PlayHitFeedback", RpcTarget::Others, "not a vector");  // ignored: wrong type
    viewOnB->RPC("NoSuchMethod", RpcTarget::All);
    ASSERT_TRUE(h.PumpUntil([&] { return onB->hits.size() == 1 && onA->players.size() == 1 && onA->pings == 1; }));
    h.Pump();
    EXPECT_EQ(onB->hits.front(), (engine::Vector3{0.5f, 1, 0}));
    EXPECT_EQ(onA->hits.size(), 1u);
    EXPECT_EQ(onA->players, std::vector<int>{2}) << "a player arrives as that room's player";
    EXPECT_TRUE(onB->players.empty()) << "others excludes the caller";
    EXPECT_EQ(onB->pings, 0) << "only the master client runs it";

    a->client->GetView(viewId)->RPC("SetPlayer", RpcTarget::All, static_cast<Player*>(nullptr));
    ASSERT_TRUE(h.PumpUntil([&] { return onB->players.size() == 1; }));
    EXPECT_EQ(onB->players.front(), 0);
    a->client->GetView(viewId)->RPC("Ping", RpcTarget::MasterClient);
    EXPECT_EQ(onA->pings, 2) << "the master's own call to the master runs at once";
}

TEST_F(TwoPeers, OwnershipTransferThenDestroyByTheNewOwner) {
    engine::GameObject* block = a->client->Instantiate("Block", {}, engine::Quaternion::identity());
    const int viewId = block->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.PumpUntil([&] { return b->client->GetView(viewId) != nullptr; }));
    NetworkView* onB = b->client->GetView(viewId);

    engine::LogCapture log;
    EXPECT_FALSE(b->client->Destroy(onB->GetGameObject())) << "neither owner nor master";
    EXPECT_TRUE(log.Contains("may not destroy"));
    EXPECT_NE(b->client->GetView(viewId), nullptr);

    onB->RequestOwnership();
    EXPECT_TRUE(onB->IsMine()) << "a take-over holds at once";
    ASSERT_TRUE(h.PumpUntil([&] { return a->client->GetView(viewId)->OwnerActorNr() == 2; }));
    EXPECT_FALSE(a->client->GetView(viewId)->IsMine());
    EXPECT_EQ(a->client->GetView(viewId)->Owner()->ActorNumber(), 2);

    EXPECT_TRUE(b->client->Destroy(onB->GetGameObject()));
    ASSERT_TRUE(h.PumpUntil([&] { return a->client->GetView(viewId) == nullptr; }));
    h.Pump(3);
    EXPECT_EQ(a->world.FindWithTag("BlockItem"), nullptr);
    EXPECT_EQ(b->world.FindWithTag("BlockItem"), nullptr);

    // The master client may destroy what another actor owns.
    engine::GameObject* theirs = b->client->Instantiate("Block", {}, engine::Quaternion::identity());
    const int theirId = theirs->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.PumpUntil([&] { return a->client->GetView(theirId) != nullptr; }));
    EXPECT_TRUE(a->client->Destroy(a->client->GetView(theirId)->GetGameObject()));
    ASSERT_TRUE(h.PumpUntil([&] { return b->client->GetView(theirId) == nullptr; }));
}

TEST(Objects, ALeaversObjectsGoWithItWhenTheRoomCleansUp) {
    struct Case {
        const char* name;
        bool cleanup;
    };
    for (const Case c : {Case{"clean-up on", true}, Case{"clean-up off", false}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        Peer& a = h.AddPeer();
        Peer& b = h.AddPeer();
        RegisterTemplates(h);
        RoomOptions options;
        options.cleanupCacheOnLeave = c.cleanup;
        h.MakeRoom(a, {&b}, options);
        const int mine = a.client->Instantiate("Block", {}, engine::Quaternion::identity())->GetComponent<NetworkView>()->ViewId();
        std::vector<int> theirs;
        for (int i = 0; i < 3; ++i) {
            theirs.push_back(
                b.client->Instantiate("Block", {0, float(i), 0}, engine::Quaternion::identity())->GetComponent<NetworkView>()->ViewId());
        }
        // One of a's objects taken over by b: it stays, and returns to the master's control.
        ASSERT_TRUE(h.PumpUntil([&] { return b.client->GetView(mine) && a.client->GetView(theirs.back()); }));
        b.client->GetView(mine)->RequestOwnership();
        ASSERT_TRUE(h.PumpUntil([&] { return a.client->GetView(mine)->OwnerActorNr() == 2; }));

        b.client->LeaveRoom(false);
        ASSERT_TRUE(h.PumpUntil([&] { return a.recorder.Has("playerLeft 2"); }));
        h.Pump(3);
        for (const int id : theirs) EXPECT_EQ(a.client->GetView(id) != nullptr, !c.cleanup) << id;
        ASSERT_NE(a.client->GetView(mine), nullptr);
        if (c.cleanup) {
            EXPECT_EQ(a.client->GetView(mine)->OwnerActorNr(), 0);
            EXPECT_TRUE(a.client->GetView(mine)->IsMine()) << "the master controls an ownerless object";
        }
        EXPECT_EQ(a.world.FindGameObjectsWithTag("BlockItem").size(), c.cleanup ? 1u : 4u);
    }
}

TEST(Objects, ALateJoinerSeesTheTowerWithItsLatestPoses) {
    Harness h;
    Peer& a = h.AddPeer();
    RegisterTemplates(h);
    a.client->CreateRoom(RoomOptions{});
    ASSERT_TRUE(h.PumpUntil([&] { return a.client->InRoom(); }));
    std::vector<engine::GameObject*> tower;
    for (int layer = 0; layer < 6; ++layer) {
        tower.push_back(a.client->Instantiate("Block", {0, 0.015f * float(layer), 0}, engine::Quaternion::Euler(0, 90.0f * float(layer % 2), 0)));
    }
    const int destroyedId = tower[2]->GetComponent<NetworkView>()->ViewId();
    a.client->Destroy(tower[2]);
    // Two blocks moved after creation: the joiner must see where they are now.
    tower[4]->GetTransform()->SetPosition({0.3f, 0.0f, 0.1f});
    tower[5]->GetTransform()->SetPositionAndRotation({-0.2f, 0.0f, 0.0f}, engine::Quaternion::Euler(0, 0, 90));
    h.Pump(20);  // sync at 20 Hz, then the rest message

    Peer& b = h.AddPeer();
    RegisterTemplates(h);
    b.client->JoinRoom(a.client->CurrentRoom().name);
    ASSERT_TRUE(h.PumpUntil([&] { return b.client->InRoom(); }));
    h.Pump(3);
    std::vector<engine::GameObject*> seen = b.world.FindGameObjectsWithTag("BlockItem");
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < tower.size(); ++i) {
        if (i == 2) continue;
        SCOPED_TRACE(i);
        const int viewId = tower[i]->GetComponent<NetworkView>()->ViewId();
        NetworkView* copy = b.client->GetView(viewId);
        ASSERT_NE(copy, nullptr);
        EXPECT_LT(engine::Vector3::Distance(copy->GetTransform()->Position(), tower[i]->GetTransform()->Position()), 1e-4f);
        EXPECT_LT(engine::Quaternion::Angle(copy->GetTransform()->Rotation(), tower[i]->GetTransform()->Rotation()), 0.1f);
        EXPECT_FALSE(copy->IsMine());
    }
    EXPECT_EQ(b.client->GetView(destroyedId), nullptr);

    // Live sync after the join: a moves a block, b's copy follows.
    tower[0]->GetTransform()->SetPosition({0.0f, 0.5f, 0.0f});
    const int firstId = tower[0]->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.PumpUntil([&] {
        return engine::Vector3::Distance(b.client->GetView(firstId)->GetTransform()->Position(), {0.0f, 0.5f, 0.0f}) < 1e-4f;
    }));
}

/// Notes its object's name when it arrives; the owner's copy of a "Rig" creates a wand then.
class ArrivalLog : public engine::Component, public NetworkInstantiateTarget {
public:
    explicit ArrivalLog(std::vector<std::string>* log) : names(log) {}
    void OnNetworkInstantiate(const InstantiateInfo&) override {
        names->push_back(Name());
        auto* view = GetComponent<NetworkView>();
        if (Name() == "Rig" && view->IsMine()) Client::Of(GetWorld())->Instantiate("Wand", {}, engine::Quaternion::identity());
    }
    std::vector<std::string>* names;
};

TEST(Objects, WhatAnObjectCreatesWhenItArrivesReachesOthersAfterIt) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    std::vector<std::string> arrivals[2];
    for (int i = 0; i < 2; ++i) {
        for (const char* name : {"Rig", "Wand"}) {
            h.peers[i]->world.Templates().Register(name, [log = &arrivals[i]](engine::GameObject& root) {
                root.AddComponent<NetworkView>();
                root.AddComponent<ArrivalLog>(log);
            });
        }
    }
    h.MakeRoom(a, {&b});
    ASSERT_NE(a.client->Instantiate("Rig", {}, engine::Quaternion::identity()), nullptr);
    ASSERT_TRUE(h.PumpUntil([&] { return arrivals[1].size() == 2; }));
    EXPECT_EQ(arrivals[0], (std::vector<std::string>{"Rig", "Wand"}));
    EXPECT_EQ(arrivals[1], (std::vector<std::string>{"Rig", "Wand"}));
}

TEST(Objects, SceneViewsCarryCallsAndFollowTheMaster) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    std::vector<int> turns[2];
    int index = 0;
    for (Peer* p : {&a, &b}) {
        engine::GameObject* manager = p->world.CreateGameObject("TurnMgr");
        auto* view = manager->AddComponent<NetworkView>();
        view->SetSceneViewId(3);
        auto* record = &turns[index++];
        view->RegisterMethod<Player*>("SetPlayer", [record](Player* player) { record->push_back(player ? player->ActorNumber() : 0); });
    }
    h.MakeRoom(a, {&b});
    NetworkView* onA = a.client->GetView(3);
    NetworkView* onB = b.client->GetView(3);
    ASSERT_TRUE(onA && onB);
    EXPECT_TRUE(onA->IsMine());
    EXPECT_FALSE(onB->IsMine());
    onA->RPC("SetPlayer", RpcTarget::All, b.client->GetPlayer(2));
    ASSERT_TRUE(h.PumpUntil([&] { return turns[1].size() == 1; }));
    EXPECT_EQ(turns[0], std::vector<int>{2});
    EXPECT_EQ(turns[1], std::vector<int>{2});

    a.client->LeaveRoom(false);
    ASSERT_TRUE(h.PumpUntil([&] { return b.client->IsMasterClient(); }));
    EXPECT_TRUE(onB->IsMine()) << "scene objects follow the master client";
}

}  // namespace
}  // namespace rooms::test
