/*
 * Steps a particle effect through simulated time and checks its counts, its playing state and its
 * look on screen. The first test needs no renderer, since it asks the component directly; the
 * second lets a burst spread for half a second and then captures it.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/engine/render/Renderer.h"

namespace engine {
namespace {

TEST(ParticleEffect, BurstLivesItsLifetimeAndStopClears) {
    struct Case { const char* name; bool looping; float rate; float checkAt; bool playing; int atLeast; int atMost; };
    // Play emits the burst of 20 at once. With duration and lifetime both 1 s, a looping effect
    // bursts again at 1.0, so at 1.5 s it holds 20 to 40. A rate of 40 for 0.5 s adds 20 to the
    // burst; 35 to 42 leaves room for step rounding.
    const Case cases[] = {
        {"burst alive", false, 0, 0.5f, true, 20, 20},
        {"burst over", false, 0, 1.2f, false, 0, 0},
        {"looping bursts again", true, 0, 1.5f, true, 20, 40},
        {"rate adds particles", false, 40, 0.5f, true, 35, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* effect = world.CreateGameObject("Sparks")->AddComponent<ParticleEffect>();
        effect->burstCount = 20;
        effect->startLifetime = 1.0f;
        effect->duration = 1.0f;
        effect->looping = c.looping;
        effect->rateOverTime = c.rate;
        effect->startColor = Color::yellow();
        EXPECT_FALSE(effect->IsPlaying());
        effect->Play();
        EXPECT_EQ(effect->ParticleCount(), 20);
        world.StepFor(c.checkAt, 0.01f);
        EXPECT_EQ(effect->IsPlaying(), c.playing);
        EXPECT_GE(effect->ParticleCount(), c.atLeast);
        EXPECT_LE(effect->ParticleCount(), c.atMost);
        for (const auto& p : effect->Particles()) EXPECT_EQ(p.color, Color::yellow());
        // Stop also removes live particles, so the count is 0 even in the cases that still held
        // some.
        effect->Stop();
        EXPECT_FALSE(effect->IsPlaying());
        EXPECT_EQ(effect->ParticleCount(), 0);
    }
}

TEST(ParticleEffect, ParticlesMoveOutAndShowTheirColour) {
    World world;
    auto* renderer = world.AddSystem<Renderer>();
    GameObject* cam = world.CreateGameObject("Camera");
    cam->GetTransform()->SetPosition({0, 0, -3});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::black();
    auto* effect = world.CreateGameObject("Sparks")->AddComponent<ParticleEffect>();
    effect->burstCount = 200;
    effect->startSize = 0.2f;
    effect->startSpeed = 1.0f;
    // Outlasts the 0.5 s simulated, so no particle dies before the distance check.
    effect->startLifetime = 10.0f;
    effect->startColor = Color::green();
    effect->Play();
    world.StepFor(0.5f, 0.05f);
    float furthest = 0.0f;
    // The effect stands at the origin, so the length of a position is the distance travelled: 1.0
    // * 0.5 = 0.5.
    for (const auto& p : effect->Particles()) furthest = std::max(furthest, p.position.magnitude());
    EXPECT_NEAR(furthest, 0.5f, 0.02f) << "speed times time";
    auto picture = renderer->Capture(world, *camera, 80, 80);
    ASSERT_TRUE(picture) << picture.error();
    int green = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) green += picture->GetPixel(x, y).g > 100 && picture->GetPixel(x, y).r < 50;
    EXPECT_GT(green, 50);
}

}  // namespace
}  // namespace engine
