#pragma once
// A scene's singleton components, one of each type per World, so that two worlds (two clients of
// one program) can live in one process. Each registers itself when it wakes up.

#include <map>
#include <typeindex>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"

namespace engine {

class SceneInstances final : public WorldSystem {
public:
    template <class T>
    static void Register(T* instance) {
        instance->GetWorld().template GetOrAddSystem<SceneInstances>()->instances[typeid(T)] = Ref<Component>(instance);
    }
    template <class T>
    static T* Get(const World& world) {
        const auto* self = world.GetSystem<SceneInstances>();
        if (!self) return nullptr;
        const auto it = self->instances.find(typeid(T));
        return it == self->instances.end() ? nullptr : static_cast<T*>(it->second.Get());
    }

private:
    std::map<std::type_index, Ref<Component>> instances;
};

}  // namespace engine
