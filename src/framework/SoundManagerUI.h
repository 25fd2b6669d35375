#pragma once
// Binds two sliders to the sound manager's music and effect volumes when it starts.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Slider.h"

namespace TelvarEngine {

class SoundManagerUI final : public engine::Component {
public:
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> effectSlider;

    void Start() override;
};

}  // namespace TelvarEngine
