/*
 * Ties the two sliders to the stored volumes in both directions: the stored values are shown at
 * start and on enable, and the sliders' change events write back through SoundSettings. The
 * language is polled each frame to mark the matching flag.
 */
#include "SettingsPresenter.h"

#include "SoundSettings.h"
#include "VolumeSlider.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/core/GameObject.h"

namespace tower {

void SettingsPresenter::Start() {
    engine::World& world = GetWorld();
    if (musicSlider) {
        musicSlider->onValueChanged.Add(this, "SetMusicVolume", [&world](float v) { SoundSettings::SetMusicVolume(world, v); });
    }
    if (effectsSlider) {
        effectsSlider->onValueChanged.Add(this, "SetEffectsVolume",
                                          [&world](float v) { SoundSettings::SetEffectsVolume(world, v); });
    }
    ShowStored();
}

void SettingsPresenter::OnDestroy() {
    // The handlers were added under `this`, so this removes just the page's own, and a slider that
    // outlives the page does not keep them.
    if (musicSlider) musicSlider->onValueChanged.RemoveAll(this);
    if (effectsSlider) effectsSlider->onValueChanged.RemoveAll(this);
}

void SettingsPresenter::OnEnable() { ShowStored(); }

void SettingsPresenter::ShowStored() {
    engine::World& world = GetWorld();
    // Set without notifying, so that showing a stored value does not store it again as if the
    // player had moved the slider.
    if (musicSlider) musicSlider->SetValueWithoutNotify(SoundSettings::MusicVolume(world));
    if (effectsSlider) effectsSlider->SetValueWithoutNotify(SoundSettings::EffectsVolume(world));
}

void SettingsPresenter::Update() {
    using TelvarEngine::Localization::VEKLocalization;
    const auto current = VEKLocalization::CurrentLanguage(GetWorld());
    for (const FlagMark& flag : flags) {
        const bool shown = flag.language == current;
        if (flag.mark && flag.mark->ActiveSelf() != shown) flag.mark->SetActive(shown);
    }
}

}  // namespace tower
