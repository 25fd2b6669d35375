/*
 * Lends out a pooled effect by template name and returns it to the pool after the given seconds.
 * The caller gets null when there is no template or no instance, and should not use the pointer
 * past that delay.
 */
#include "PooledEffect.h"

#include "framework/ResourceManagement/PoolManager.h"
#include "framework/Telvar.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

namespace tower {

engine::GameObject* PooledEffect::Take(engine::World& world, std::string_view name, engine::Vector3 position,
                                       float seconds) {
    using TelvarEngine::ResourceManagement::PoolManager;
    const engine::Template templ = world.Templates().Find(name);
    if (!templ) {
        engine::LogError("PooledEffect::Take(): no template named {0}", name);
        return nullptr;
    }
    engine::GameObject* instance = PoolManager::Pop(world, templ, position, engine::Quaternion::identity(),
                                                    TelvarEngine::ResourceManagement::Space::World);
    if (!instance) return nullptr;
    const engine::Ref<engine::GameObject> taken(instance);
    TelvarEngine::Telvar::After(world, seconds, [&world, taken] {
        // The Ref shows whether the object still exists by then, and an effect that is already
        // inactive is not pushed.
        if (taken && taken->ActiveSelf()) PoolManager::Push(world, taken.Get());
    });
    return instance;
}

}  // namespace tower
