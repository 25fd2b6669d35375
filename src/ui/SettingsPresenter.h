#pragma once
// The settings page: the music and effects sliders show the stored volumes and set them as they
// move; the flag of the game's language is marked.

#include <vector>

#include "localization/Language.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace tower {

class VolumeSlider;

class SettingsPresenter final : public engine::Component {
public:
    struct FlagMark {
        TelvarEngine::Localization::Language language = TelvarEngine::Localization::Language::English;
        engine::Ref<engine::GameObject> mark;  ///< shown while the language is the game's
    };

    engine::Ref<VolumeSlider> musicSlider;
    engine::Ref<VolumeSlider> effectsSlider;
    std::vector<FlagMark> flags;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowStored();
};

}  // namespace tower
