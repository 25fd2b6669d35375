#include "MenuMusic.h"

#include "framework/SoundManager.h"
#include "game/GameModel.h"

namespace tower {

void MenuMusic::Update() {
    const GameModel* model = GameModel::Instance(GetWorld());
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
