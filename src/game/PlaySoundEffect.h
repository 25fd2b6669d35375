#pragma once
// A sound that removes its own object once it has finished playing.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace tower {

class PlaySoundEffect final : public engine::Component {
public:
    engine::Ref<engine::AudioSource> soundEffect;

    void Awake() override;
    void Update() override;
};

}  // namespace tower
