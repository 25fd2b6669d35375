#pragma once
// The scene's singletons (game model, controller, turn manager, ...), one set per World, so two
// game clients can live in one process. Each registers itself when it wakes up.

#include <map>
#include <typeindex>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"

namespace tower {

class SceneInstances final : public engine::WorldSystem {
public:
    template <class T>
    static void Register(T* instance) {
        instance->GetWorld().template GetOrAddSystem<SceneInstances>()->instances[typeid(T)] =
            engine::Ref<engine::Component>(instance);
    }
    template <class T>
    static T* Get(const engine::World& world) {
        const auto* self = world.GetSystem<SceneInstances>();
        if (!self) return nullptr;
        const auto it = self->instances.find(typeid(T));
        return it == self->instances.end() ? nullptr : static_cast<T*>(it->second.Get());
    }

private:
    std::map<std::type_index, engine::Ref<engine::Component>> instances;
};

}  // namespace tower
