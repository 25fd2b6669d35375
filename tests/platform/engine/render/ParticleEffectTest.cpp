/*
 * Plays particle effects and checks them in two ways: as data, through the particle count and the
 * particles' own values, and as pixels in a captured picture. The world's steps move an effect on,
 * so a test sets the fields, calls Play, steps, and only then looks at the outcome. The picture
 * tests use a camera over black, so that lit pixels come from particles. The last one measures the
 * drawn shape by walking outwards from its middle until the picture goes dark.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/engine/render/Renderer.h"

namespace engine {
namespace {

/// A camera 3 m back from the origin, looking at it over black.
Camera* CameraOnBlack(World& world) {
    GameObject* cam = world.CreateGameObject("Camera");
    cam->GetTransform()->SetPosition({0, 0, -3});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::black();
    return camera;
}

TEST(ParticleEffect, BurstLivesItsLifetimeAndStopClears) {
    struct Case { const char* name; bool looping; float rate; float checkAt; bool playing; int atLeast; int atMost; };
    // Particles live 1 s. The looping effect is checked at 1.5 s, when the first 20 are gone and
    // the burst from 1 s is alive. The rate of 40 a second adds about 20 in half a second, which
    // makes 40 with the burst; 35 to 42 leaves room for rounding to steps.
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
        // The burst is there as soon as Play returns, before any step.
        EXPECT_EQ(effect->ParticleCount(), 20);
        world.StepFor(c.checkAt, 0.01f);
        EXPECT_EQ(effect->IsPlaying(), c.playing);
        EXPECT_GE(effect->ParticleCount(), c.atLeast);
        EXPECT_LE(effect->ParticleCount(), c.atMost);
        for (const auto& p : effect->Particles()) EXPECT_EQ(p.color, Color::yellow());
        effect->Stop();
        EXPECT_FALSE(effect->IsPlaying());
        EXPECT_EQ(effect->ParticleCount(), 0);
    }
}

TEST(ParticleEffect, ParticlesMoveOutAndShowTheirColour) {
    World world;
    auto* renderer = world.AddSystem<Renderer>();
    Camera* camera = CameraOnBlack(world);
    auto* effect = world.CreateGameObject("Sparks")->AddComponent<ParticleEffect>();
    effect->burstCount = 200;
    effect->startSize = 0.2f;
    effect->startSpeed = 1.0f;
    effect->startLifetime = 10.0f;
    effect->startColor = Color::green();
    effect->Play();
    world.StepFor(0.5f, 0.05f);
    float furthest = 0.0f;
    for (const auto& p : effect->Particles()) furthest = std::max(furthest, p.position.magnitude());
    // 1 unit a second for 0.5 s is 0.5 from the origin, where the effect's object stands.
    EXPECT_NEAR(furthest, 0.5f, 0.02f) << "speed times time";
    auto picture = renderer->Capture(world, *camera, 80, 80);
    ASSERT_TRUE(picture) << picture.error();
    int green = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) green += picture->GetPixel(x, y).g > 100 && picture->GetPixel(x, y).r < 50;
    EXPECT_GT(green, 50);
}

// A soft dot is round and fades to its rim; with a streak it is drawn long along its flight.
TEST(ParticleEffect, ASoftDotIsRoundAndAStreakRunsAlongItsFlight) {
    struct Case { const char* name; float speed; float streak; };
    const Case cases[] = {{"resting dot", 0.0f, 0.0f}, {"streak", 4.0f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* renderer = world.AddSystem<Renderer>();
        Camera* camera = CameraOnBlack(world);
        auto* effect = world.CreateGameObject("Spark")->AddComponent<ParticleEffect>();
        effect->shape = ParticleShape::SoftDot;
        effect->burstCount = 1;
        effect->startSize = 0.4f;
        effect->startSpeed = c.speed;
        effect->startLifetime = 100.0f;
        effect->streak = c.streak;
        effect->startColor = Color::white();
        effect->Play();
        // A very short step: even the fast spark moves only 4 * 0.001 = 0.004 units, so it is
        // still near the middle of the view.
        world.Step(0.001f);
        ASSERT_EQ(effect->ParticleCount(), 1);
        constexpr int Size = 240;
        camera->SetPixelSize(Size, Size);
        auto picture = renderer->Capture(world, *camera, Size, Size);
        ASSERT_TRUE(picture) << picture.error();
        const ParticleEffect::Particle& spark = effect->Particles().front();
        // The streak's ends on the window; a resting dot's are one point.
        const Vector3 head = camera->WorldToScreenPoint(spark.position);
        // A streak trails by velocity * streak: 4 * 0.25 = 1 unit behind the head. Without speed
        // the tail is the head.
        const Vector3 tail = camera->WorldToScreenPoint(spark.position - spark.velocity * c.streak);
        const Vector3 middle = (head + tail) * 0.5f;
        const float length = (head - tail).magnitude();
        const auto bright = [&](float x, float y) {
            return picture->GetPixel(static_cast<int>(x), Size - 1 - static_cast<int>(y)).r;
        };
        // A resting dot gives no direction to normalise, so x is used; any direction does for a
        // round shape.
        const Vector3 along = length > 1.0f ? (head - tail).normalized() : Vector3{1, 0, 0};
        const Vector3 across{-along.y, along.x, 0.0f};
        // How far from the middle the picture stays lit, each way along a direction.
        const auto reach = [&](Vector3 direction) {
            // The walk stops after Size / 2 = 120 pixels even if it never meets a dark one.
            int lit = 0;
            while (lit < Size / 2 && bright(middle.x + direction.x * lit, middle.y + direction.y * lit) > 40) ++lit;
            return static_cast<float>(lit);
        };
        EXPECT_GT(bright(middle.x, middle.y), 180) << "bright in the middle";
        const float side = reach(across);
        EXPECT_GT(side, 4.0f);
        EXPECT_NEAR(reach(across * -1.0f), side, 2.0f);
        const float halfLength = reach(along);
        // For a resting dot of radius 10 this point is 9 along and 9 across, 12.7 from the middle:
        // dark for a circle, lit for a square.
        EXPECT_LT(bright(middle.x + (along.x + across.x) * side * 0.9f, middle.y + (along.y + across.y) * side * 0.9f), 40)
            << "dark at the corner of the box round it: round ends";
        if (c.streak > 0.0f) {
            // A spark flying towards the camera would look short, so the expected length on screen
            // is made sure of before the drawn one is judged.
            ASSERT_GT(length, 2.0f * side) << "this spark flies across the view";
            EXPECT_GT(halfLength, 1.5f * side) << "long along its flight";
        } else {
            EXPECT_NEAR(halfLength, side, 2.0f) << "as wide as it is high";
        }
    }
}

}  // namespace
}  // namespace engine
