/*
 * Compares the presenter's selection with the required level count every frame and switches the
 * button's material, collider and press component when the answer changes. A press copies the
 * selected rounds into LevelMgr, schedules the start sound and asks the controller for a new game.
 */
#include "StartButton.h"

#include "LoadMenuPresenter.h"
#include "MenuButton.h"
#include "game/GameController.h"
#include "game/LevelMgr.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "services/GameRoundMgr.h"

namespace tower {

void StartButton::Start() {
    // A renderer set in the scene (the face of a button whose object carries the trigger) stays.
    if (!render) render = GetComponent<engine::MeshRenderer>();
    if (!button) button = GetComponent<MenuButton>();
    if (!collider) collider = GetComponent<engine::Collider>();
    // Puts look, collider and button in line with isActive before the first comparison.
    SetInactive();
}

void StartButton::Update() {
    const LevelMgr* levels = LevelMgr::Instance(GetWorld());
    if (!presenter || !levels) return;
    const bool complete = static_cast<int>(presenter->selectedIndexes.size()) == levels->count;
    // Acting only on a change avoids setting the material and components again each frame.
    if (!isActive && complete) SetActive();
    else if (isActive && !complete) SetInactive();
}

void StartButton::SetActive() {
    isActive = true;
    if (render && active) render->SetSharedMaterial(active);
    if (collider) collider->SetEnabled(true);
    if (button) button->SetEnabled(true);
}

void StartButton::SetInactive() {
    isActive = false;
    if (render && inActive) render->SetSharedMaterial(inActive);
    if (collider) collider->SetEnabled(false);
    if (button) button->SetEnabled(false);
}

void StartButton::OnButtonPressed() {
    // The round list has to be filled before StartNewGame is called further down.
    LoadLevelContent();
    After(1.5f, [this] { PlayStartSound(); });
    if (GameController* controller = GameController::Instance(GetWorld())) controller->StartNewGame();
}

void StartButton::LoadLevelContent() {
    LevelMgr* levels = LevelMgr::Instance(GetWorld());
    if (!levels || !presenter) return;
    levels->roundLevels.clear();
    const GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    for (const int number : presenter->selectedIndexes) {
        // A number without a stored round is skipped, so the list can end up shorter than the
        // selection; the order is kept.
        if (const GameRound* round = rounds ? rounds->GetGameRound(number) : nullptr) levels->roundLevels.push_back(*round);
    }
}

void StartButton::PlayStartSound() {
    if (startSound) engine::AudioSource::PlayClipAtPoint(GetWorld(), startSound, GetTransform()->Position());
}

}  // namespace tower
