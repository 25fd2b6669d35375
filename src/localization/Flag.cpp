#include "Flag.h"

#include "VEKLocalization.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/Button.h"

namespace TelvarEngine::Localization {

void Flag::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::LogWarning("Flag::Start(): no button on {0}", GetGameObject()->Name());
        return;
    }
    const engine::Ref<Flag> self(this);
    button->onClick.Add([self] {
        if (!self) return;
        engine::World& world = self->GetWorld();
        VEKLocalization::ChangeLanguage(world, self->language);
        if (self->loadNextLevel) VEKLocalization::LoadNextLevel(world);
    });
}

}  // namespace TelvarEngine::Localization
