/*
 * Turns a round's layout text into networked pieces and clears them again. LoadLevel checks the
 * index and the layout, then removes the old tower and builds the new one through DoLoadLevel. The
 * round list has to be filled after Start, which empties it.
 */
#include "LevelMgr.h"

#include "GameText.h"
#include "layout/LevelInfo.h"
#include "platform/engine/core/SceneInstances.h"
#include "TurnMgr.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/rooms/Client.h"
#include "ui/GameView.h"

namespace tower {

LevelMgr* LevelMgr::Instance(const engine::World& world) { return engine::SceneInstances::Get<LevelMgr>(world); }

void LevelMgr::Awake() { engine::SceneInstances::Register(this); }

void LevelMgr::Start() { roundLevels.clear(); }

void LevelMgr::LoadLevel(int index) {
    if (roundLevels.empty()) {
        engine::LogError("LoadLevel(): game rounds were not loaded.");
        return;
    }
    // With five rounds, indexes 0 to 4 pass; -1 and 5 log a warning and leave the standing tower
    // alone.
    if (index < 0 || index >= GetRoundLevelCount()) {
        engine::LogWarning("LoadLevel(): index {0} is out of range. {1}", index, GetRoundLevelCount());
        return;
    }
    const std::string& info = roundLevels[static_cast<size_t>(index)].info;
    // A broken layout builds nothing, so the standing tower is kept rather than cleared.
    const auto layout = LevelInfo::Parse(info);
    if (!layout) {
        engine::LogError("LoadLevel(): the layout of round {0} cannot be read: {1}", index, layout.error());
        return;
    }
    // Clearing has to come before building: pieces are found by tag, so the reverse order would
    // sweep up the new tower too.
    DestoryLevelItems(false);
    DoLoadLevel(info, index);
}

bool LevelMgr::DoLoadLevel(const std::string& info, int index) {
    // Parsed here as well, because callers other than LoadLevel may pass text that nobody has
    // checked.
    const auto layout = LevelInfo::Parse(info);
    if (!layout) {
        engine::LogError("DoLoadLevel(): the layout of round {0} cannot be read: {1}", index, layout.error());
        return false;
    }
    rooms::Client* client = rooms::Client::Of(GetWorld());
    for (const Item& item : layout->items) {
        const engine::Quaternion rotation = engine::Quaternion::Euler(item.rot);
        const engine::GameObject* piece = client ? client->Instantiate(item.type, item.pos, rotation) : nullptr;
        if (piece) continue;
        // A null piece stops the build only when its template is missing; otherwise the loop goes
        // on to the next item.
        if (GetWorld().Templates().Contains(item.type)) continue;
        engine::LogWarning("DoLoadLevel(): no template {0}", item.type);
        if (GameView* view = GameView::Instance(GetWorld())) {
            view->ShowGamePopupPanel(GetValueOf(GetWorld(), "Upgrade"), "", 4.0f);
        }
        return false;
    }
    if (TurnMgr* turns = TurnMgr::Instance(GetWorld())) turns->UpdateTimePanel();
    return true;
}

void LevelMgr::DestoryLevelItems(bool isLocal) {
    std::vector<engine::GameObject*> items = GetWorld().FindGameObjectsWithTag("BlockItem");
    if (engine::GameObject* target = GetWorld().FindWithTag("Target")) items.push_back(target);
    rooms::Client* client = rooms::Client::Of(GetWorld());
    for (engine::GameObject* item : items) {
        // Out of the simulation at once: the next tower may be placed where this one lies.
        item->SetActive(false);
        // The network removal needs three things: a call that is not local, a client and a
        // NetworkView on the item. Everything else is destroyed in this world alone.
        if (!isLocal && client && item->GetComponent<rooms::NetworkView>()) {
            client->Destroy(item);
        } else {
            GetWorld().Destroy(item);
        }
    }
}

}  // namespace tower
