/*
 * Simulates particles on the CPU and turns them into quads in a DrawList. Play starts an emission
 * period and throws the first burst; Update ages and moves the living, removes the expired and
 * then emits new ones, and Draw builds each quad from the camera's axes or the flight direction.
 * Stopping or reaching the duration ends emission, while particles already out keep moving unless
 * they are cleared.
 */
#include "ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "../core/World.h"
#include "Camera.h"
#include "DrawList.h"
#include "Texture.h"

namespace engine {

std::shared_ptr<const Texture> ParticleEffect::MakeSoftDot(int size) {
    Picture picture(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1 across the picture. The fade stays at 1 up to a
            // distance of 0.375 from the middle, and the corners, at about 1.4, clamp to 0.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // A hot core a little wider than a point, falling off smoothly to the rim.
            const float fade = Mathf::Clamp01(1.6f * (1.0f - std::sqrt(dx * dx + dy * dy)));
            picture.SetPixel(x, y, Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0f * fade * fade))});
        }
    }
    return Texture::FromPicture(std::move(picture));
}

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

// Three independent normal values favour no direction, unlike a random point in a cube, which
// leans towards the corners. Vectors too short to normalise are drawn again, up to eight times.
Vector3 ParticleEffect::RandomDirection() {
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        const Vector3 d{n(random), n(random), n(random)};
        if (d.sqrMagnitude() > 1e-6f) return d.normalized();
    }
    return Vector3::up();
}

// Particles beyond maxParticles are dropped, not queued for later.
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
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees their places under
    // maxParticles; the new ones are first drawn at age 0, at the origin.
    std::erase_if(particles, [this](const Particle& p) { return p.age >= startLifetime; });
    if (!playing) return;
    playTime += dt;
    if (rateOverTime > 0.0f) {
        // The fraction is carried over so that low rates still emit: at 30 per second and 0.016 s
        // a frame, the carry goes 0.48, 0.96, 1.44, which emits one and keeps 0.44.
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
    if (particles.empty()) return;
    if (shape == ParticleShape::SoftDot && !softDot) softDot = MakeSoftDot(32);
    const std::shared_ptr<const Texture>& texture = shape == ParticleShape::SoftDot ? softDot : nullptr;
    const Transform* cam = camera.GetTransform();
    const Vector3 eye = cam->Position();
    for (const Particle& p : particles) {
        const float life = Mathf::Clamp01(p.age / startLifetime);
        Color c = p.color;
        c.a *= 1.0f - life;
        // With endSizeShare 0.5, a particle halfway through its life is drawn at 0.75 of
        // startSize.
        const float half = startSize * 0.5f * (1.0f + (endSizeShare - 1.0f) * life);
        Vector3 right = cam->Right() * half, up = cam->Up() * half;
        Vector3 back = Vector3::zero();
        // A streak: the dot drawn long along its flight as seen from the eye, as wide as it is.
        const Vector3 trail = p.velocity * streak;
        const Vector3 across = Vector3::Cross(trail, p.position - eye);
        // When the flight points straight at or away from the eye there is no sideways direction
        // to take, so the particle stays a plain camera-facing quad.
        if (streak > 0.0f && across.sqrMagnitude() > 1e-12f) {
            right = across.normalized() * half;
            back = trail;
            up = trail.normalized() * half;
        }
        const Vector3 head = p.position + up, tail = p.position - back - up;
        const Vector3 corners[4] = {tail - right, tail + right, head + right, head - right};
        list.AddQuad(corners, c, texture);
    }
}

}  // namespace engine
