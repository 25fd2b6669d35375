/*
 * Keeps separate lists of refresh callbacks for texts and sprites, and runs a list on request
 * through helpers that both share. After registration an owner's pointer is only compared, while
 * its weak life token tells whether the entry still counts.
 */
#include "LocalizationState.h"

#include <algorithm>

#include "platform/engine/core/World.h"

namespace TelvarEngine::Localization {

LocalizationState& LocalizationState::Of(engine::World& world) { return *world.GetOrAddSystem<LocalizationState>(); }

void LocalizationState::RegisterText(const engine::Object* owner, std::function<void()> refresh) {
    Register(texts, owner, std::move(refresh));
}

void LocalizationState::RegisterSprite(const engine::Object* owner, std::function<void()> refresh) {
    Register(sprites, owner, std::move(refresh));
}

bool LocalizationState::IsTextRegistered(const engine::Object* owner) const { return Contains(texts, owner); }
bool LocalizationState::IsSpriteRegistered(const engine::Object* owner) const { return Contains(sprites, owner); }
void LocalizationState::RefreshTexts() const { Refresh(texts); }
void LocalizationState::RefreshSprites() const { Refresh(sprites); }

void LocalizationState::Register(std::vector<Entry>& list, const engine::Object* owner, std::function<void()> refresh) {
    if (!owner || Contains(list, owner)) return;
    list.push_back({owner->Token(), owner, std::move(refresh)});
}

bool LocalizationState::Contains(const std::vector<Entry>& list, const engine::Object* owner) {
    // The address alone is not enough: a new object may occupy the memory of a destroyed one and
    // would wrongly pass for registered.
    return std::any_of(list.begin(), list.end(), [owner](const Entry& e) { return e.owner == owner && !e.alive.expired(); });
}

void LocalizationState::Refresh(const std::vector<Entry>& list) {
    // A refresh may register further components; they wait for the next change.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (list[i].alive.expired() || !list[i].refresh) continue;
        // The callback is copied first, because it may register another entry and make the vector
        // reallocate, destroying the function while it runs.
        const auto refresh = list[i].refresh;
        refresh();
    }
}

}  // namespace TelvarEngine::Localization
