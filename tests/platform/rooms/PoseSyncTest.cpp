/*
 * Runs rigidbodies on the peers of a room and checks that a body simulates on its owner while the
 * copies elsewhere follow the received poses. Two of the tests go through the harness: both worlds
 * get the same scene and template, one client instantiates blocks, and pumping carries the poses
 * across. The last test has no network: it calls WriteState by hand and checks which send mode
 * each step of motion yields.
 */
#include <gtest/gtest.h>

#include "RoomsHarness.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/rooms/RigidbodySync.h"

namespace rooms::test {
namespace {

// The height also sets the expected positions: a block lying on the desk has its centre at 0.0075,
// and layer n of a tower at 0.015 * (n + 0.5).
constexpr engine::Vector3 kBlock{0.075f, 0.015f, 0.025f};  // metres

// Both peers need this before any block is instantiated, since Instantiate names the template and
// each world has its own registrations. Desk and floor carry no NetworkView, so each peer makes
// its own.
void PrepareWorld(Peer& p) {
    p.world.GetOrAddSystem<engine::PhysicsWorld>();
    engine::GameObject* desk = p.world.CreateGameObject("Desk");
    desk->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 0.1f, 1.0f});
    // Half the height of 0.1 below zero, which puts the desk top at y = 0; the floor top lies at
    // -0.8 + 0.05 = -0.75.
    desk->GetTransform()->SetPosition({0.0f, -0.05f, 0.0f});
    engine::GameObject* floor = p.world.CreateGameObject("Floor");
    floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 0.1f, 20.0f});
    floor->GetTransform()->SetPosition({0.0f, -0.8f, 0.0f});
    p.world.Templates().Register("Block", [](engine::GameObject& root) {
        root.SetTag("BlockItem");
        root.AddComponent<NetworkView>();
        root.AddComponent<engine::BoxCollider>()->SetSize(kBlock);
        root.AddComponent<engine::Rigidbody>()->SetMass(0.017f);
        root.AddComponent<RigidbodySync>();
    });
}

/// Layers of three blocks, each layer crossed with the one below, on the desk top at y = 0.
std::vector<engine::GameObject*> BuildTower(Client& client, int layers) {
    std::vector<engine::GameObject*> blocks;
    for (int layer = 0; layer < layers; ++layer) {
        const bool crossed = layer % 2 == 1;
        for (int i = -1; i <= 1; ++i) {
            // Half a millimetre of gap keeps neighbours from touching: the centres lie at -0.0255,
            // 0 and 0.0255, so a layer is 0.076 wide, about the 0.075 length of the blocks that
            // cross it.
            const float offset = static_cast<float>(i) * (kBlock.z + 0.0005f);
            const engine::Vector3 position{crossed ? offset : 0.0f, kBlock.y * (static_cast<float>(layer) + 0.5f),
                                           crossed ? 0.0f : offset};
            blocks.push_back(client.Instantiate("Block", position, engine::Quaternion::Euler(0, crossed ? 90.0f : 0.0f, 0)));
        }
    }
    return blocks;
}

// Pairs each block with the other client's copy by view id and returns the largest distance. A
// missing copy gives 1e9, so it fails an upper bound instead of passing unseen.
float WorstDistance(const Client& master, const Client& other, const std::vector<engine::GameObject*>& blocks) {
    float worst = 0.0f;
    for (engine::GameObject* block : blocks) {
        const auto* view = block->GetComponent<NetworkView>();
        const NetworkView* copy = other.GetView(view->ViewId());
        if (!copy) return 1e9f;
        worst = std::max(worst, engine::Vector3::Distance(copy->GetTransform()->Position(), block->GetTransform()->Position()));
    }
    (void)master;
    return worst;
}

TEST(PoseSync, ATowerBuiltByTheMasterStandsAndFallsTheSameOnTheOtherPeer) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    PrepareWorld(a);
    PrepareWorld(b);
    h.MakeRoom(a, {&b});
    const auto blocks = BuildTower(*a.client, 6);
    ASSERT_EQ(blocks.size(), 18u);
    ASSERT_TRUE(h.PumpUntil([&] { return b.world.FindGameObjectsWithTag("BlockItem").size() == 18; }));
    h.Pump(120);  // two seconds of play

    const float topBefore = blocks.back()->GetTransform()->Position().y;
    EXPECT_NEAR(topBefore, kBlock.y * 5.5f, 0.003f) << "the tower stands";
    EXPECT_LT(WorstDistance(*a.client, *b.client, blocks), 0.002f);
    for (engine::GameObject* block : blocks) {
        const auto* copy = b.client->GetView(block->GetComponent<NetworkView>()->ViewId());
        EXPECT_TRUE(copy->GetComponent<engine::Rigidbody>()->IsKinematic()) << "other copies follow, they do not simulate";
        EXPECT_FALSE(block->GetComponent<engine::Rigidbody>()->IsKinematic());
    }

    // A tower at rest sends nothing: a silent listener in the room hears no pose.
    RawPeer listener(h.server.Port());
    ASSERT_TRUE(h.PumpUntil([&] {
        listener.Service();
        return listener.connected;
    }));
    listener.Send(EncodeMessage(Message{Op::Hello, {{param::Version, kProtocolVersion}, {param::AppVersion, "1.0"}}}));
    listener.Send(Message{Op::JoinRoom, {{param::RoomName, a.client->CurrentRoom().name}}});
    ASSERT_TRUE(h.PumpUntil([&] {
        listener.Service();
        return a.client->PlayerList().size() == 3;
    }));
    // Drops what joining brought, so that only messages from the next 60 frames are counted.
    listener.received.clear();
    for (int i = 0; i < 60; ++i) {
        h.Pump(1);
        listener.Service();
    }
    EXPECT_EQ(std::count_if(listener.received.begin(), listener.received.end(),
                            [](const Message& m) { return m.op == Op::PoseUpdate; }),
              0);

    // The master knocks the top layers off; the other peer sees the same fall.
    for (size_t i = 12; i < blocks.size(); ++i) {
        // With three blocks to a layer, index 12 is the first of layer 4: the two top layers are
        // pushed, the four below are not.
        blocks[i]->GetComponent<engine::Rigidbody>()->AddForce({0.6f, 0.0f, 0.1f}, engine::ForceMode::VelocityChange);
    }
    bool heardPoses = false;
    for (int i = 0; i < 300; ++i) {
        h.Pump(1);
        listener.Service();
        heardPoses = heardPoses || std::any_of(listener.received.begin(), listener.received.end(),
                                               [](const Message& m) { return m.op == Op::PoseUpdate; });
    }
    EXPECT_TRUE(heardPoses) << "moving bodies are synced";
    // A drop of 0.02 is more than one block height of 0.015, so mere settling cannot pass for a
    // fall.
    EXPECT_LT(blocks.back()->GetTransform()->Position().y, topBefore - 0.02f) << "the top fell";
    EXPECT_LT(WorstDistance(*a.client, *b.client, blocks), 0.002f) << "and came to rest in the same place";
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_LT(engine::Vector3::Distance(blocks[i]->GetTransform()->Position(),
                                            b.client->GetView(blocks[i]->GetComponent<NetworkView>()->ViewId())->GetTransform()->Position()),
                  0.002f);
    }
}

TEST(PoseSync, TakingABodyOverMakesItSimulateOnTheNewOwner) {
    Harness h;
    Peer& a = h.AddPeer();
    Peer& b = h.AddPeer();
    PrepareWorld(a);
    PrepareWorld(b);
    h.MakeRoom(a, {&b});
    engine::GameObject* block = a.client->Instantiate("Block", {0.0f, 0.3f, 0.0f}, engine::Quaternion::identity());
    const int viewId = block->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(h.PumpUntil([&] { return b.client->GetView(viewId) != nullptr; }));
    // 1.5 seconds, time for the drop from 0.3 to end with the block at rest on the desk.
    h.Pump(90);
    NetworkView* onB = b.client->GetView(viewId);
    EXPECT_NEAR(onB->GetTransform()->Position().y, kBlock.y / 2, 0.002f) << "the fall was synced";
    onB->RequestOwnership();
    h.Pump(5);
    EXPECT_FALSE(onB->GetComponent<engine::Rigidbody>()->IsKinematic());
    // A must have given the body up before B pushes it; a body that A still simulated would not
    // follow B's motion.
    ASSERT_TRUE(h.PumpUntil([&] { return block->GetComponent<engine::Rigidbody>()->IsKinematic(); }));
    onB->GetComponent<engine::Rigidbody>()->AddForce({0.0f, 2.0f, 0.0f}, engine::ForceMode::VelocityChange);
    bool rose = false;
    // The height is looked at every frame because the block falls back: a single check after 60
    // frames could find it on the desk again.
    for (int i = 0; i < 60 && !rose; ++i) {
        h.Pump(1);
        rose = block->GetTransform()->Position().y > 0.05f;
    }
    EXPECT_TRUE(rose) << "the old owner's copy now follows the new owner";
}

TEST(PoseSync, TheLastPoseOfEveryStreamIsSentReliably) {
    // Poses of a moving body go unreliably and any of them may be lost; the pose its stream stops
    // at must be sent reliably, whether the body then rests or only crawls below the send step.
    struct Case {
        const char* name;
        engine::Vector3 spin;  ///< rad/s once the stream stops
    };
    const Case cases[] = {
        {"comes to rest", {0.0f, 0.0f, 0.0f}},
        {"turns on, faster than rest, slower than the send step", {0.0f, 0.014f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        world.GetOrAddSystem<engine::PhysicsWorld>();
        engine::GameObject* object = world.CreateGameObject("Block");
        object->AddComponent<NetworkView>();
        object->AddComponent<engine::BoxCollider>()->SetSize(kBlock);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetMass(0.017f);
        body->SetUseGravity(false);
        auto* sync = object->AddComponent<RigidbodySync>();
        // Sets the motion, lets 0.05 s pass and asks for the send mode. Velocities are set anew on
        // each call and gravity is off, so the path is known: 0.5 m/s moves the body 0.025 m per
        // tick.
        const auto tick = [&](engine::Vector3 velocity, engine::Vector3 spin) {
            body->SetVelocity(velocity);
            body->SetAngularVelocity(spin);
            world.StepFor(0.05f);
            Value state;
            return sync->WriteState(state);
        };
        world.Step(1.0f / 60.0f);
        const engine::Vector3 still{};
        EXPECT_EQ(tick({0.5f, 0.0f, 0.0f}, still), Observable::Send::Unreliable);
        EXPECT_EQ(tick({0.5f, 0.0f, 0.0f}, still), Observable::Send::Unreliable);
        // In the second case the body still turns 0.014 * 0.05 = 0.0007 rad in this tick, so a
        // rule that waited for rest would miss the end of the stream.
        EXPECT_EQ(tick(still, c.spin), Observable::Send::Reliable) << "the stream stopped";
        EXPECT_EQ(tick(still, c.spin), Observable::Send::Nothing) << "once";
    }
}

}  // namespace
}  // namespace rooms::test
