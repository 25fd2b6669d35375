#pragma once
// Base of the scene-singleton components: found in the scene on first use, forgotten when any
// of them is destroyed. The cache lives in the world, so two worlds never share an instance.

#include <map>
#include <typeindex>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"

namespace Framework {

/// The per-world cache behind MonoSingleton<T>::Instance.
class MonoSingletonCache final : public engine::WorldSystem {
public:
    engine::Ref<engine::Component>& Slot(std::type_index type) { return instances[type]; }
    void Clear(std::type_index type) { instances.erase(type); }

private:
    std::map<std::type_index, engine::Ref<engine::Component>> instances;
};

template <class T>
class MonoSingleton : public engine::Component {
public:
    /// The cached T, else the first active T in the scene, else nullptr. Never creates one.
    static T* Instance(const engine::World& world) {
        MonoSingletonCache* cache = world.GetSystem<MonoSingletonCache>();
        if (cache) {
            if (auto* cached = static_cast<T*>(cache->Slot(typeid(T)).Get())) return cached;
        }
        const std::vector<T*> found = world.FindObjectsOfType<T>();
        if (found.empty()) return nullptr;
        if (cache) cache->Slot(typeid(T)) = engine::Ref<engine::Component>(found.front());
        return found.front();
    }

    void Awake() override { GetWorld().template GetOrAddSystem<MonoSingletonCache>(); }

    /// Whichever T goes, the cache is dropped; the next Instance() searches again.
    /// Derived classes that override this call it.
    void OnDestroy() override {
        if (auto* cache = GetWorld().template GetSystem<MonoSingletonCache>()) cache->Clear(typeid(T));
    }

protected:
    MonoSingleton() = default;
};

}  // namespace Framework
