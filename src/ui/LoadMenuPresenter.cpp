/*
 * Fills one page of picture slots at a time and keeps the player's choice of levels while paging.
 * Start loads the first page; from then on Update polls GameRoundMgr and reloads the current page
 * when the number of levels or of arrived pictures changes. Each reload is followed by
 * RefreshSelectionState, because the marks belong to slots while selectedIndexes holds absolute
 * level numbers. LoadLevels also moves levelOffset, which LoadNextLevels uses as the start of the
 * following page.
 */
#include "LoadMenuPresenter.h"

#include <algorithm>
#include <string>

#include "game/GameText.h"
#include "game/LevelMgr.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/text/Formatter.h"
#include "platform/engine/ui/UIText.h"
#include "services/GameRoundMgr.h"

namespace tower {

namespace {

constexpr const char* NoEnoughLevels = "LoadNextLevels(): No enough levels! startLevel={0}, endIndex={1}, totalLevels={2}";

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void LoadMenuPresenter::Start() {
    selectedIndexes.clear();
    startLevel = 0;
    levelOffset = 0;
    // The number of materials sets the page size, so pages must be filled before Start runs.
    pageSize = static_cast<int>(pages.size());
    GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    totalLevels = rounds ? rounds->TotalLevels() : 0;
    LoadLevels();
    RefreshSelectionState();
}

// Enabling the page drops the earlier choice, marks and count together, but leaves startLevel
// alone, so the same levels stay in the slots.
void LoadMenuPresenter::OnEnable() {
    for (int slot = 0; slot < static_cast<int>(selectSigns.size()); ++slot) ShowSign(slot, false);
    selectedIndexes.clear();
    ShowSelectedCount();
}

// With a limit of 5 and 3 levels chosen this writes "3/5" and puts 2 into the "PickMore" text. At
// the limit the reason becomes empty.
void LoadMenuPresenter::ShowSelectedCount() {
    const LevelMgr* levels = LevelMgr::Instance(GetWorld());
    const int limit = levels ? levels->count : 5;
    const int chosen = static_cast<int>(selectedIndexes.size());
    if (selectedCount) selectedCount->text = engine::Format("{0}/{1}", chosen, limit);
    if (startReason) startReason->text = chosen < limit ? engine::Format(GetValueOf(GetWorld(), "PickMore"), limit - chosen) : "";
}

void LoadMenuPresenter::FollowArrivals() {
    const GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    if (!rounds || !rounds->gameRounds || pageSize == 0) return;
    const auto& cache = rounds->textureCache;
    const int pictures =
        static_cast<int>(std::count_if(cache.begin(), cache.end(), [](const auto& picture) { return picture != nullptr; }));
    const int levels = static_cast<int>(rounds->gameRounds->size());
    // Both counts must be unchanged to skip the reload. seenPictures starts at -1, which no count
    // equals, so the first look with a level list loads the page even when no picture has arrived.
    if (levels == totalLevels && pictures == seenPictures) return;
    totalLevels = levels;
    seenPictures = pictures;
    LoadLevels();
    RefreshSelectionState();
}

void LoadMenuPresenter::Update() {
    FollowArrivals();
    if (!downloadStatus) return;
    const GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    std::string status;
    if (rounds && rounds->gameRounds) {
        const auto& cache = rounds->textureCache;
        const auto arrived = std::count_if(cache.begin(), cache.end(), [](const auto& picture) { return picture != nullptr; });
        const auto total = rounds->gameRounds->size();
        if (static_cast<size_t>(arrived) < total) status = engine::Format("{0}/{1}", static_cast<int>(arrived), static_cast<int>(total));
    }
    // Written on a change only, although the status is worked out every frame.
    if (downloadStatus->text != status) downloadStatus->text = status;
}

void LoadMenuPresenter::LoadLevels() {
    const int end = startLevel + pageSize;
    // A page past the last level stays away; the last page itself may be partly filled.
    if (startLevel > 0 && startLevel >= totalLevels) {
        engine::LogWarning(NoEnoughLevels, startLevel, end, totalLevels);
        return;
    }
    const GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    for (int i = 0; i < pageSize; ++i) {
        const int level = startLevel + i;
        if (level >= totalLevels || !rounds || !rounds->GetGameRound(level)) {
            if (pages[static_cast<size_t>(i)]) pages[static_cast<size_t>(i)]->mainTexture = nullptr;
            continue;
        }
        const std::shared_ptr<const engine::Picture> picture = rounds->GetRoundTexture(level);
        if (!picture) {
            engine::LogWarning("There is no texture for game round #{0}", level);
            continue;
        }
        if (pages[static_cast<size_t>(i)]) pages[static_cast<size_t>(i)]->mainTexture = engine::Texture::FromPicture(*picture);
    }
    // May pass the end of the list: with 4 slots and 6 levels the second page sets 8, and
    // LoadNextLevels then refuses because 8 >= 6.
    levelOffset = end;
}

void LoadMenuPresenter::LoadNextLevels() {
    if (levelOffset >= totalLevels) {
        engine::LogWarning(NoEnoughLevels, levelOffset, levelOffset + pageSize, totalLevels);
        return;
    }
    startLevel = levelOffset;
    LoadLevels();
    RefreshSelectionState();
}

void LoadMenuPresenter::LoadPrevLevels() {
    // Stops at the first page. LoadLevels sets levelOffset back as well: from start 4 with 4
    // slots, startLevel becomes 0 and levelOffset 4.
    startLevel = std::max(0, startLevel - pageSize);
    LoadLevels();
    RefreshSelectionState();
}

void LoadMenuPresenter::RefreshSelectionState() {
    for (int slot = 0; slot < static_cast<int>(selectSigns.size()); ++slot) {
        ShowSign(slot, Contains(selectedIndexes, startLevel + slot));
    }
}

void LoadMenuPresenter::OnRoundSelected(int index) {
    // Slot to level: slot 1 on a page starting at level 4 is level 5. A slot past the last level
    // is ignored.
    const int level = index + startLevel;
    if (level < 0 || level >= totalLevels) return;
    const auto found = std::find(selectedIndexes.begin(), selectedIndexes.end(), level);
    if (found != selectedIndexes.end()) {
        // Erasing keeps the order of the remaining choices, which is the order they are read in.
        selectedIndexes.erase(found);
        ShowSign(index, false);
    } else {
        const LevelMgr* levels = LevelMgr::Instance(GetWorld());
        const int limit = levels ? levels->count : 5;
        // At the limit a new level is refused without a mark; one must be deselected first.
        if (static_cast<int>(selectedIndexes.size()) < limit) {
            selectedIndexes.push_back(level);
            ShowSign(index, true);
        }
    }
    ShowSelectedCount();
}

void LoadMenuPresenter::ShowSign(int slot, bool shown) const {
    if (slot < 0 || slot >= static_cast<int>(selectSigns.size())) return;
    if (const engine::Ref<engine::GameObject>& sign = selectSigns[static_cast<size_t>(slot)]) sign->SetActive(shown);
}

}  // namespace tower
