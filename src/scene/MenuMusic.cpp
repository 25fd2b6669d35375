/*
 * Sets the Music group's volume each frame from whether a prompt is playing, then compares the
 * menu state with `playing` and starts or stops the music when they differ. Volume and playback
 * are handled apart, so a prompt also lowers the music on frames where the menu state stays the
 * same.
 */
#include "MenuMusic.h"

#include "framework/SoundManager.h"
#include "game/GameModel.h"
#include "interaction/VoiceMgr.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/World.h"

namespace tower {

void MenuMusic::DuckUnderSpeech() {
    engine::AudioSystem* audio = GetWorld().GetSystem<engine::AudioSystem>();
    if (!audio) return;
    bool speaking = false;
    for (const VoiceMgr* voices : GetWorld().FindObjectsOfType<VoiceMgr>()) {
        for (const engine::AudioSource* voice : voices->voices) speaking = speaking || (voice && voice->IsPlaying());
    }
    const float wanted = speaking ? UnderSpeech : 1.0f;
    // Written only on a change, so steady frames leave the mixer alone.
    if (audio->GroupVolume(engine::AudioGroup::Music) != wanted) audio->SetGroupVolume(engine::AudioGroup::Music, wanted);
}

void MenuMusic::Update() {
    DuckUnderSpeech();
    const GameModel* model = GameModel::Instance(GetWorld());
    // Without a GameModel this is false, so no music starts before the model exists.
    const bool inMenu = model && !model->IsInGame();
    using TelvarEngine::SoundManager;
    if (inMenu == playing) {
        // Switched on again from the settings while in the menu.
        if (inMenu && !SoundManager::IsPlayingMusic(GetWorld()) && SoundManager::HasMusic(GetWorld())) {
            SoundManager::PlayMusic(GetWorld());
        }
        return;
    }
    playing = inMenu;
    if (inMenu) {
        SoundManager::PlayMusic(GetWorld());
    } else {
        SoundManager::StopMusic(GetWorld());
    }
}

}  // namespace tower
