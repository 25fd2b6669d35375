#pragma once
// A fingertip button without hover state or vibration (the level slots): debounced, with a
// click sound.

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {
class AudioClip;
}

namespace tower {

class SelectionButton final : public engine::Component {
public:
    using ButtonEvent = engine::UIEvent<>;
    ButtonEvent onButtonDown;

    float confirmInterval = 0.3f;  ///< seconds between two presses
    std::shared_ptr<engine::AudioClip> enterSound;
    float triggerTime = 0.0f;  ///< game time of the last accepted press

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace tower
