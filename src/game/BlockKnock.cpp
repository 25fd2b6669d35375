/*
 * Turns a collision into a sound whose volume and pitch follow the strength of the blow.
 * OnCollisionEnter first drops contacts that come too early, too soon after the last knock or that
 * the other block will voice, then computes the impulse, maps it to a volume and plays the clip on
 * a pooled emitter at the contact point.
 */
#include "BlockKnock.h"

#include <algorithm>
#include <cmath>

#include "PooledEffect.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

float BlockKnock::ImpactImpulse(float massA, float massB, engine::Vector3 relativeVelocity, engine::Vector3 normal) {
    // The normal may point either way along the contact, so only the size of the speed counts.
    const float closing = std::fabs(engine::Vector3::Dot(relativeVelocity, normal));
    float reduced = 0.0f;
    if (massA > 0.0f && massB > 0.0f) {
        reduced = massA * massB / (massA + massB);
    } else {
        // With one mass at zero the other is taken whole, which is what the reduced mass tends to
        // as its partner grows without limit. Two blocks of 0.2 give 0.1, one against the desk
        // 0.2.
        reduced = std::max(massA, massB);
    }
    return reduced * closing;
}

float BlockKnock::Loudness(float impulse) const {
    if (impulse < quietestImpulse) return 0.0f;
    // Keeps the division below from meeting a zero or negative range.
    if (loudestImpulse <= quietestImpulse) return 1.0f;
    return std::clamp((impulse - quietestImpulse) / (loudestImpulse - quietestImpulse), 0.0f, 1.0f);
}

void BlockKnock::Start() { bornAt = GetTime().time; }

void BlockKnock::OnCollisionEnter(const engine::Collision& collision) {
    const double now = GetTime().time;
    if (!clip || collision.contacts.empty() || now - bornAt < settleTime || now - knockedAt < cooldown) return;
    // Two blocks meeting knock once: the one made first speaks for both.
    const BlockKnock* other = collision.gameObject ? collision.gameObject->GetComponent<BlockKnock>() : nullptr;
    if (other && other->GetGameObject()->GetInstanceID() < GetGameObject()->GetInstanceID()) return;
    const engine::Rigidbody* own = GetComponent<engine::Rigidbody>();
    // Kinematic bodies do not yield to a blow, so they count as zero mass, like a missing body.
    const float ownMass = own && !own->IsKinematic() ? own->Mass() : 0.0f;
    const float otherMass = collision.rigidbody && !collision.rigidbody->IsKinematic() ? collision.rigidbody->Mass() : 0.0f;
    const engine::ContactPoint& contact = collision.contacts.front();
    const float volume = Loudness(ImpactImpulse(ownMass, otherMass, collision.relativeVelocity, contact.normal));
    if (volume <= 0.0f) return;
    // A lighter blow rings a little higher, so a heap of knocks does not sound like one.
    const float pitch = 1.15f - 0.25f * volume;
    // A higher pitch plays the clip faster and so shortens it: at full volume the pitch is 0.9,
    // and a 0.9 second clip holds its emitter for 1.05 seconds.
    const float seconds = clip->Length() / pitch + 0.05f;
    engine::GameObject* emitter = PooledEffect::Take(GetWorld(), EmitterTemplate, contact.point, seconds);
    auto* source = emitter ? emitter->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return;
    knockedAt = now;
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->loop = false;
    source->Play();
}

}  // namespace tower
