/*
 * Simulates particles on the CPU and draws each as a square facing the camera. Play starts a timed
 * run with a burst, Update ages and moves the particles and then emits new ones, and Draw fades
 * them by age. Particles outlive the emission, so they go on moving after playing turns false.
 */
#include "ParticleEffect.h"

#include <algorithm>

#include "../core/World.h"
#include "Camera.h"

namespace engine {

void ParticleEffect::Awake() {
    random.seed(seed);
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    playing = true;
    playTime = 0.0f;
    emitCarry = 0.0f;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

Vector3 ParticleEffect::RandomDirection() {
    // Three independent normal values point evenly in all directions, whereas a random point in a
    // cube would favour its corners. A vector too short to normalise is drawn again.
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        const Vector3 d{n(random), n(random), n(random)};
        if (d.sqrMagnitude() > 1e-6f) return d.normalized();
    }
    return Vector3::up();
}

void ParticleEffect::Emit(int count) {
    const Vector3 origin = GetTransform()->Position();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        particles.push_back({origin, RandomDirection() * startSpeed, 0.0f, startColor});
    }
}

void ParticleEffect::Update() {
    const float dt = GetTime().deltaTime;
    const Vector3 gravity = Vector3::down() * (9.81f * gravityModifier);
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity changes before position, so a step already includes its own gravity. New
        // particles are emitted after this loop and start at the origin with age 0.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= startLifetime; });
    if (!playing) return;
    playTime += dt;
    if (rateOverTime > 0.0f) {
        // Keeps the fraction of a particle for later frames: 30 per second at 1/60 s adds 0.5, so
        // one appears every second frame.
        emitCarry += rateOverTime * dt;
        const int n = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    if (playTime >= duration) {
        if (looping) {
            playTime = 0.0f;
            Emit(burstCount);
        } else {
            playing = false;
        }
    }
}

void ParticleEffect::Draw(DrawList& list, const Camera& camera) {
    const Transform* cam = camera.GetTransform();
    const Vector3 right = cam->Right() * (startSize * 0.5f), up = cam->Up() * (startSize * 0.5f);
    for (const Particle& p : particles) {
        Color c = p.color;
        // A particle at a quarter of its lifetime keeps 0.75 of its alpha.
        c.a *= 1.0f - Mathf::Clamp01(p.age / startLifetime);
        const Vector3 corners[4] = {p.position - right - up, p.position + right - up, p.position + right + up,
                                    p.position - right + up};
        list.AddQuad(corners, c);
    }
}

}  // namespace engine
