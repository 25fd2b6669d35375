#pragma once
// Makes an object that falls to the ground vanish with an effect and a sound, then reappear at
// its spawn point (or be destroyed). It is hidden while it is gone, comes back at rest, and one
// fall is one return however often it bounces.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class AudioClip;
class MeshRenderer;
class ParticleEffect;
class Transform;
}  // namespace engine

namespace tower {

/// The effects every drop handler of a world shares: the "Light" and "ZhaLie" scene objects'
/// particle effects and the "disappear" sound.
class DropEffects final : public engine::WorldSystem {
public:
    engine::Ref<engine::ParticleEffect> birth;
    engine::Ref<engine::ParticleEffect> disappear;
    std::shared_ptr<engine::AudioClip> disappearSound;
};

class DropHandler : public engine::Component {
public:
    static constexpr float ResetDelay = 0.5f;  ///< seconds after touching the ground
    static constexpr float BirthDelay = 0.5f;  ///< seconds after vanishing

    bool reborn = true;
    engine::Event<> onBirth;
    engine::Transform* spawnPoint = nullptr;

    void RecordOrigin();
    void RestoreTransform();
    void Reset();
    void Birth();
    /// Between touching the ground and coming back.
    bool IsReturning() const { return returning; }

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    DropEffects& Effects() const;

    engine::Vector3 originPos;
    engine::Quaternion originRot;
    bool returning = false;
    std::vector<engine::Ref<engine::MeshRenderer>> hidden;  ///< shown again at the return
};

}  // namespace tower
