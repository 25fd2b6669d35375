#include "EditMode.h"

#include "Workbench.h"

#include "game/Spawner.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace tower {

namespace {

// The page the menu bar shows for editing, by its object name.
constexpr const char* EditPage = "EditMenuPanel";

}  // namespace

bool EditMode::IsEditing(const engine::World& world) {
    const engine::GameObject* page = world.Find(EditPage);
    return page && page->ActiveInHierarchy();
}

void EditMode::ClearSpares() {
    for (Spawner* dispenser : {blockDispenser.Get(), targetDispenser.Get()}) {
        if (!dispenser || !dispenser->currentSpawn) continue;
        const float away = engine::Vector3::Distance(dispenser->currentSpawn->GetTransform()->Position(),
                                                     dispenser->GetTransform()->Position());
        if (away <= dispenser->distance) GetWorld().Destroy(dispenser->currentSpawn.Get());
        dispenser->currentSpawn = nullptr;
    }
    // And those laid in the tray: no spare bear is left about the table for the next match.
    for (const char* tag : {"BlockItem", "Target"}) {
        for (engine::GameObject* piece : GetWorld().FindGameObjectsWithTag(tag)) {
            if (Workbench::IsSpare(*piece)) GetWorld().Destroy(piece);
        }
    }
}

void EditMode::Update() {
    const bool now = IsEditing(GetWorld());
    if (now == editing) return;
    editing = now;
    if (!now) ClearSpares();
    for (Spawner* dispenser : {blockDispenser.Get(), targetDispenser.Get()}) {
        if (dispenser) dispenser->GetGameObject()->SetActive(now);
    }
    if (tray) tray->SetActive(now);
}

}  // namespace tower
