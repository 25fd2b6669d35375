#pragma once
// The tower's target piece: its fall onto the ground or the desk ends the round.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/rooms/NetworkView.h"

namespace engine {
class AudioSource;
}

namespace tower {

class Target final : public engine::Component {
public:
    engine::Ref<engine::AudioSource> sound;

    void PlaySound();

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<rooms::NetworkView> view;
};

}  // namespace tower
