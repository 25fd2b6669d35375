/*
 * Runs the fall of a piece as a chain of timed steps: a ground contact schedules Reset, which
 * hides the piece and schedules either Birth or its destruction. The returning flag spans the
 * chain and keeps further contacts from starting a second one, while the hidden list carries the
 * renderers from Reset to Birth. The effects and the sound live in a world system, filled by
 * whichever handler first finds a slot empty.
 */
#include "DropHandler.h"

#include "SoundMgr.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/device/DataFolder.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEffect.h"

namespace tower {

namespace {

engine::ParticleEffect* EffectOf(const engine::World& world, std::string_view name) {
    const engine::GameObject* object = world.Find(name);
    return object ? object->GetComponent<engine::ParticleEffect>() : nullptr;
}

}  // namespace

DropEffects& DropHandler::Effects() const { return *GetWorld().GetOrAddSystem<DropEffects>(); }

void DropHandler::Awake() {
    DropEffects& effects = Effects();
    // A slot is searched only while empty, so handlers that wake later reuse the first find; if
    // the scene has no such object the slot stays null and its users skip it.
    if (!effects.birth) effects.birth = EffectOf(GetWorld(), "Light");
    if (!effects.disappear) effects.disappear = EffectOf(GetWorld(), "ZhaLie");
}

void DropHandler::Start() {
    RecordOrigin();
    DropEffects& effects = Effects();
    if (!effects.disappearSound) {
        effects.disappearSound = engine::AudioClip::LoadOrSilence(engine::ContentFolder() / "sounds" / "disappear.wav");
    }
}

void DropHandler::RecordOrigin() {
    // This pose is the fallback for Birth, so call RecordOrigin again after placing the piece
    // somewhere it should return to.
    originPos = GetTransform()->Position();
    originRot = GetTransform()->Rotation();
}

void DropHandler::RestoreTransform() { GetTransform()->SetPositionAndRotation(originPos, originRot); }

void DropHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->Layer() != engine::NameToLayer("Ground")) return;
    // A piece bounces: the first touch counts, the rest come while it is already on its way back.
    if (returning) return;
    // Set before the delay, not in Reset, because bounces arrive in between. Touching at 0 s, the
    // piece vanishes at 0.5 s and is back at 1.0 s.
    returning = true;
    After(ResetDelay, [this] { Reset(); });
}

void DropHandler::Reset() {
    // Reset can also be called directly, without a ground contact, so it raises the flag itself.
    returning = true;
    // Gone from sight until it is back.
    for (engine::MeshRenderer* renderer : GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        // A renderer that was already off is not recorded, so Birth does not switch on something
        // that was meant to stay hidden.
        if (!renderer->Enabled()) continue;
        renderer->SetEnabled(false);
        hidden.emplace_back(renderer);
    }
    DropEffects& effects = Effects();
    if (engine::ParticleEffect* disappear = effects.disappear.Get()) {
        disappear->GetTransform()->SetPosition(GetTransform()->Position());
        disappear->Play();
        if (SoundMgr* sounds = SoundMgr::Instance(GetWorld())) {
            sounds->PlaySound(effects.disappearSound, GetTransform()->Position(), 0.0f);
        }
    }
    if (reborn) {
        After(BirthDelay, [this] { Birth(); });
    } else {
        GetWorld().Destroy(GetGameObject(), BirthDelay);
    }
}

void DropHandler::Birth() {
    // The spawn point supplies the position only; the rotation is the recorded one in both cases.
    const engine::Vector3 position = spawnPoint ? spawnPoint->Position() : originPos;
    GetTransform()->SetPositionAndRotation(position, originRot);
    // It comes back at rest, not with the speed it fell at.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->WakeUp();
    }
    for (const engine::Ref<engine::MeshRenderer>& renderer : hidden) {
        // A renderer may have been destroyed while the piece was hidden, which leaves its
        // reference empty.
        if (renderer) renderer->SetEnabled(true);
    }
    hidden.clear();
    // From here a ground contact counts as a new fall.
    returning = false;
    if (engine::ParticleEffect* birth = Effects().birth.Get()) {
        birth->GetTransform()->SetPosition(position);
        birth->Play();
        onBirth.Invoke();
    }
}

}  // namespace tower
