/*
 * Shows the stored music and effect volumes on two optional sliders, setting each value before
 * adding its handler so that the initial position is not written back.
 */
#include "SoundManagerUI.h"

#include "SoundManager.h"

namespace TelvarEngine {

void SoundManagerUI::Start() {
    engine::World& world = GetWorld();
    if (musicSlider) {
        musicSlider->SetValue(SoundManager::MusicVolume(world));
        musicSlider->onValueChanged.Add([&world](float value) { SoundManager::SetMusicVolume(world, value); });
    }
    if (effectSlider) {
        effectSlider->SetValue(SoundManager::EffectVolume(world));
        effectSlider->onValueChanged.Add([&world](float value) { SoundManager::SetEffectVolume(world, value); });
    }
}

}  // namespace TelvarEngine
