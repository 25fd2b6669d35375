/*
 * Hooks the click sound to the button on the same object at Start.
 */
#include "PlaySoundOnClick.h"

#include "SoundManager.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/Button.h"

namespace TelvarEngine {

void PlaySoundOnClick::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::LogWarning("PlaySoundOnClick::Start(): no button on {0}", GetGameObject()->Name());
        return;
    }
    engine::World& world = GetWorld();
    // The Ref is tested at each click in case this component is gone; clip is read then too, so
    // later changes count.
    button->onClick.Add([&world, self = engine::Ref<PlaySoundOnClick>(this)] {
        if (self) SoundManager::PlayEffect(world, self->clip);
    });
}

}  // namespace TelvarEngine
