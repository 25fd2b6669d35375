#pragma once
// What the localization keeps once per world: the store the loader found or instantiated, the
// language-changed notification and the registries of localized texts and sprites, which a
// language change refreshes in registration order. Entries stay for the world's life and are
// skipped once their owner is gone.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace TelvarEngine::Localization {

class VEKLocalization;

class LocalizationState final : public engine::WorldSystem {
public:
    static LocalizationState& Of(engine::World& world);

    engine::Ref<VEKLocalization> InstanceReference;
    engine::Event<> onLanguageChanged;

    /// Adds `owner` once; later calls for the same owner change nothing.
    void RegisterText(const engine::Object* owner, std::function<void()> refresh);
    void RegisterSprite(const engine::Object* owner, std::function<void()> refresh);
    bool IsTextRegistered(const engine::Object* owner) const;
    bool IsSpriteRegistered(const engine::Object* owner) const;
    void RefreshTexts() const;
    void RefreshSprites() const;

private:
    struct Entry {
        std::weak_ptr<const engine::Object::LifeToken> alive;
        const engine::Object* owner = nullptr;
        std::function<void()> refresh;
    };
    static void Register(std::vector<Entry>& list, const engine::Object* owner, std::function<void()> refresh);
    static bool Contains(const std::vector<Entry>& list, const engine::Object* owner);
    static void Refresh(const std::vector<Entry>& list);

    std::vector<Entry> texts;
    std::vector<Entry> sprites;
};

}  // namespace TelvarEngine::Localization
