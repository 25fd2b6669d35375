// The block dispenser and the desktop's simulated headset.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/BlockKnock.h"
#include "game/Spawner.h"
#include "framework/ResourceManagement/PoolManager.h"
#include "platform/engine/audio/AudioSource.h"
#include <map>
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/xr/MouseRayHeadset.h"
#include "platform/xr/Headset.h"

namespace tower::test {
namespace {

// One copy at a time waits at the spawn point. The world has no physics system, so the only
// movement is what the test makes itself.
TEST(Spawner, DispensesAgainOnlyOnceTheLastCopyIsCarriedAway) {
    engine::World world;
    world.Templates().Register("Block", [](engine::GameObject& root) {
        root.AddComponent<engine::BoxCollider>();
        root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    });
    engine::GameObject* holder = world.CreateGameObject("Spawned");
    engine::GameObject* dispenser = world.CreateGameObject("Spawner");
    // Inactive while it is set up: the delay runs from enabling, so the fields and the listener
    // have to be in place before SetActive(true) or the first copy could miss them.
    dispenser->SetActive(false);
    auto* spawner = dispenser->AddComponent<Spawner>();
    spawner->spawnTemplate = "Block";
    spawner->spawnPoint = holder->GetTransform();
    spawner->distance = 0.1f;
    spawner->scale = {0.5f, 0.5f, 0.5f};
    spawner->weight = 0.3f;
    spawner->objectName = "Block";
    int heard = 0;
    spawner->OnObjectSpawned.Add([&](engine::GameObject*) { ++heard; });
    dispenser->SetActive(true);

    // The steps add up to 0.05 s, then 0.11 s and 0.12 s, so they bracket the 0.1 s delay: no copy
    // after the first step, one after the third.
    world.Step(0.05f);
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 0) << "the first copy comes 0.1 s after enabling";
    world.Step(0.06f);
    world.Step(0.01f);
    ASSERT_EQ(holder->GetTransform()->ChildCount(), 1);
    engine::GameObject* first = spawner->currentSpawn.Get();
    EXPECT_EQ(first->Name(), "Block");
    EXPECT_EQ(first->GetTransform()->LocalScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(first->GetComponent<engine::Rigidbody>()->Mass(), 0.3f);

    // The cases build on each other and must keep this order. Both move the same first copy, and
    // copies is a running total: 0.09 is inside the distance of 0.1 and leaves one, 0.11 is
    // outside and brings the second. The carried copy stays a child of the holder, so it still
    // counts.
    const struct {
        const char* name;
        float carried;
        int copies;
    } cases[] = {{"moved within the distance", 0.09f, 1}, {"carried beyond it", 0.11f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        first->GetTransform()->SetPosition({c.carried, 0.0f, 0.0f});
        world.Step(0.02f);
        world.Step(0.02f);
        EXPECT_EQ(holder->GetTransform()->ChildCount(), c.copies);
        EXPECT_EQ(heard, c.copies);
    }
}

TEST(MouseRayHeadset, TheRightHandFollowsTheMouseRayAndKeysPressButtons) {
    engine::World world;
    auto* input = world.AddSystem<engine::Input>();
    auto* cameraObject = world.CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0.0f, 1.6f, 0.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto source = std::make_unique<xr::MouseRayHeadset>(world);
    // Taken before the move below, which leaves source empty. The object itself lives on inside
    // the Headset system, so this pointer stays usable for the rest of the test.
    xr::MouseRayHeadset* desktop = source.get();
    auto* headset = world.AddSystem<xr::Headset>(std::move(source));

    // From the middle of the screen the ray runs straight ahead of the camera, along z, so the
    // hand should be at the camera's height with z equal to the reach.
    input->MoveMouse({static_cast<float>(camera->PixelWidth()) / 2, static_cast<float>(camera->PixelHeight()) / 2});
    world.Step(1.0f / 60.0f);
    EXPECT_LT(engine::Vector3::Distance(headset->Controller(xr::Hand::Right).position, {0.0f, 1.6f, desktop->Reach()}),
              1e-3f);

    struct Case {
        const char* name;
        std::function<void()> press;
        xr::Button button;
    };
    const Case cases[] = {
        {"left mouse button", [&] { input->PressMouseButton(engine::MouseButton::Left); }, xr::Button::IndexTrigger},
        {"right mouse button", [&] { input->PressMouseButton(engine::MouseButton::Right); }, xr::Button::HandTrigger},
        {"E", [&] { input->PressKey(engine::KeyCode::E); }, xr::Button::One},
        {"M", [&] { input->PressKey(engine::KeyCode::M); }, xr::Button::Start},
    };
    // GetDown reports a press only in the frame it begins. Each case therefore releases everything
    // and steps once, to show the button up, before it presses and steps again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input->ReleaseAll();
        world.Step(1.0f / 60.0f);
        EXPECT_FALSE(headset->Get(c.button, xr::Hand::Right));
        c.press();
        world.Step(1.0f / 60.0f);
        EXPECT_TRUE(headset->GetDown(c.button, xr::Hand::Right));
    }

    const float before = desktop->Reach();
    // Two units of scroll lengthen the reach by 0.1, which is 0.05 a unit.
    input->Scroll({0.0f, 2.0f});
    world.Step(1.0f / 60.0f);
    EXPECT_NEAR(desktop->Reach(), before + 0.1f, 1e-4f);
}

}  // namespace
}  // namespace tower::test

namespace tower::test {
namespace {

TEST(BlockKnock, TheImpulseOfTheBlowSetsTheLoudness) {
    struct Case {
        const char* name;
        float massA, massB;
        engine::Vector3 velocity, normal;
        float impulse;
    };
    // A massB of 0 stands for a surface that doesn't give way, so the full mass counts: 0.017 * 2
    // = 0.034. Two equal blocks share the blow: 0.017 * 0.017 / 0.034 = 0.0085 at 1 m/s. Only
    // speed along the normal counts, so sliding gives 0.
    const Case cases[] = {
        {"block on the desk at 2 m/s", 0.017f, 0.0f, {0, -2, 0}, {0, 1, 0}, 0.034f},
        {"two blocks, 1 m/s closing", 0.017f, 0.017f, {1, 0, 0}, {-1, 0, 0}, 0.0085f},
        {"sliding along the surface", 0.017f, 0.0f, {2, 0, 0}, {0, 1, 0}, 0.0f},
    };
    // Never added to a world or configured, so the loudness values below hold for the default
    // fields.
    BlockKnock knock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(BlockKnock::ImpactImpulse(c.massA, c.massB, c.velocity, c.normal), c.impulse, 1e-6f);
    }
    EXPECT_FLOAT_EQ(knock.Loudness(0.001f), 0.0f) << "a block settling makes no sound";
    EXPECT_FLOAT_EQ(knock.Loudness(0.021f), 0.5f);
    EXPECT_FLOAT_EQ(knock.Loudness(1.0f), 1.0f);
}

TEST(BlockKnock, ABlockDroppedOnTheDeskKnocksOnceByAnEmitterOfTheFrameworksPools) {
    engine::World world;
    world.AddSystem<engine::PhysicsWorld>();
    world.Templates().Register(std::string(BlockKnock::EmitterTemplate),
                               [](engine::GameObject& root) { root.AddComponent<engine::AudioSource>(); });
    auto scope = std::make_unique<engine::World::ConstructionScope>(world);
    engine::GameObject* desk = world.CreateGameObject("Desk");
    desk->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 0.1f, 1.0f});
    const auto knockClip = engine::AudioClip::Silence("Knock", 0.1f);
    const auto drop = [&](const char* name, float x, float height) {
        engine::GameObject* block = world.CreateGameObject(name);
        // The desk is centred on the origin and 0.1 thick, so its top is at 0.05; 0.0125 is half
        // the block's height. That makes height the clear gap between the two faces: 0.3 puts the
        // block's centre at 0.3625.
        block->GetTransform()->SetPosition({x, 0.05f + 0.0125f + height, 0.0f});
        block->AddComponent<engine::BoxCollider>()->SetSize({0.075f, 0.025f, 0.025f});
        block->AddComponent<engine::Rigidbody>()->SetMass(0.017f);
        auto* knock = block->AddComponent<BlockKnock>();
        knock->clip = knockClip;
        knock->settleTime = 0.0f;
        return block;
    };
    drop("Dropped", 0.0f, 0.3f);
    // A knock is an emitter of the pool starting to play.
    std::vector<float> heard;
    // Keyed by emitter, so that only the change from silent to playing counts. The 0.1 s clip
    // spans about ten steps and would otherwise be heard in each of them. An emitter not seen
    // before starts as false, so its first knock counts too.
    std::map<int, bool> wasPlaying;
    const auto listen = [&] {
        using TelvarEngine::ResourceManagement::PoolManager;
        // Looked up afresh on every call, because there may be no pool yet while the block is
        // still falling.
        const auto* pool = PoolManager::Instance(world)->GetPool(BlockKnock::EmitterTemplate);
        if (!pool) return;
        for (const auto& emitter : pool->AllObjects()) {
            const engine::AudioSource* source = emitter ? emitter->GetComponent<engine::AudioSource>() : nullptr;
            if (!source) continue;
            const bool playing = emitter->ActiveSelf() && source->IsPlaying();
            if (playing && !wasPlaying[emitter->GetInstanceID()]) heard.push_back(source->volume);
            wasPlaying[emitter->GetInstanceID()] = playing;
        }
    };
    // Ends the construction scope before the first step; the desk and the first block were made
    // inside it.
    scope.reset();
    // Half a second: it falls 30 cm, strikes at about 2.4 m/s and comes to rest.
    for (int i = 0; i < 50; ++i) {
        world.Step(0.01f);
        listen();
    }
    // The fall takes about a quarter of a second, so half of the steps above cover the time after
    // the strike, when a block in lasting contact could knock again.
    ASSERT_EQ(heard.size(), 1u) << "one knock, not one per contact frame";
    EXPECT_GT(heard[0], 0.8f) << "a 30 cm drop is loud";

    // Set down gently: silent.
    heard.clear();
    // A 1 mm gap gives only about 0.14 m/s on landing, an impulse near 0.0024. The block lands 0.2
    // to the side, away from the one already lying there.
    drop("Placed", 0.2f, 0.001f);
    for (int i = 0; i < 30; ++i) {
        world.Step(0.01f);
        listen();
    }
    EXPECT_TRUE(heard.empty());

    // Every emitter goes back to its pool once its knock has played.
    for (int i = 0; i < 50; ++i) world.Step(0.01f);
    // The steps above last 0.5 s, five times the clip, so every emitter has had time to finish.
    const auto* pool = TelvarEngine::ResourceManagement::PoolManager::Instance(world)->GetPool(BlockKnock::EmitterTemplate);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->AvailableCount(), static_cast<int>(pool->AllObjects().size()));
}

}  // namespace
}  // namespace tower::test
