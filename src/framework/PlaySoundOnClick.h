#pragma once
// On a UI button: each click plays `clip` through the sound manager's effect source.

#include <memory>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"

namespace TelvarEngine {

class PlaySoundOnClick final : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> clip;

    void Start() override;
};

}  // namespace TelvarEngine
