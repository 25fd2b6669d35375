#pragma once
// A fingertip (or pointer) button without hover state or vibration (the level slots):
// debounced, with a click sound.

#include <memory>

#include "interaction/InteractableButton.h"
#include "platform/engine/core/Component.h"

namespace engine {
class AudioClip;
}

namespace tower {

class SelectionButton final : public InteractableButton {
public:
    float confirmInterval = 0.3f;  ///< seconds between two presses
    std::shared_ptr<engine::AudioClip> enterSound;
    float triggerTime = 0.0f;  ///< game time of the last accepted press

    bool Press(engine::Transform* presser) override;
    bool AcceptsPresses() const override;
};

}  // namespace tower
