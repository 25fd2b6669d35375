#pragma once
// The knock a block makes when it strikes another block, the bear or the desk: as loud as the
// blow (the impulse of a dead stop of the two bodies along the contact normal), played by an
// emitter taken from the framework's pools, with a cooldown per block, so a tumbling tower rattles
// instead of roaring.

#include <memory>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class AudioClip;
}

namespace tower {

class BlockKnock final : public engine::Component {
public:
    /// The emitter: a template with an audio source (its spatial settings), pooled.
    static constexpr std::string_view EmitterTemplate = "KnockSound";

    std::shared_ptr<engine::AudioClip> clip;
    float quietestImpulse = 0.002f;  ///< N·s; softer touches (a block settling) make no sound
    float loudestImpulse = 0.04f;    ///< N·s; a block dropped 30 cm onto the desk, full volume
    float cooldown = 0.12f;          ///< seconds between two knocks of this block
    float settleTime = 0.5f;         ///< seconds after it appears in which it stays silent

    /// Impulse of two bodies brought to rest against each other along `normal`: the reduced
    /// mass times the closing speed. A static other body (zero mass) counts as infinitely heavy.
    static float ImpactImpulse(float massA, float massB, engine::Vector3 relativeVelocity, engine::Vector3 normal);
    /// 0 below the quietest impulse, 1 from the loudest on, linear between.
    float Loudness(float impulse) const;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    double bornAt = 0.0;
    double knockedAt = -1.0e9;  ///< game time of the last knock
};

}  // namespace tower
