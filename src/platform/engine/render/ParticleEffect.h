#pragma once
// A simple particle system: a burst (and optionally a steady rate) of camera-facing particles
// thrown out from the object, each living startLifetime seconds of game time. A particle is a
// square, or a soft round dot that can be drawn as a streak along its flight.

#include <memory>
#include <random>
#include <vector>

#include "../math/Color.h"
#include "../math/Vector3.h"
#include "WorldDrawable.h"

namespace engine {

class Texture;

enum class ParticleShape { Square, SoftDot };

class ParticleEffect : public WorldDrawable {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        Color color;
    };

    void Play();
    /// Stops emitting; with clear, live particles vanish too.
    void Stop(bool clear = true);
    void Emit(int count);
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    void Awake() override;
    void Update() override;
    void Draw(DrawList& list, const Camera& camera) override;

    int burstCount = 30;
    float rateOverTime = 0.0f;     ///< particles per second while playing
    float duration = 1.0f;         ///< seconds of emission per play
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1.0f;    ///< seconds
    float startSpeed = 2.0f;       ///< metres per second
    float startSize = 0.05f;       ///< metres
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  ///< times 9.81 m/s^2 downwards
    int maxParticles = 500;
    ParticleShape shape = ParticleShape::Square;
    /// Seconds of flight a particle's streak reaches back along its velocity; 0 draws no streak.
    float streak = 0.0f;
    /// Size at the end of a particle's life, times startSize (1: it keeps its size).
    float endSizeShare = 1.0f;
    unsigned seed = 1;

    /// The soft round dot's picture: opaque white in the middle, fading to clear at its rim.
    static std::shared_ptr<const Texture> MakeSoftDot(int size);

private:
    Vector3 RandomDirection();

    std::shared_ptr<const Texture> softDot;
    std::vector<Particle> particles;
    std::mt19937 random{1};
    bool playing = false;
    float playTime = 0.0f;
    float emitCarry = 0.0f;
};

}  // namespace engine
