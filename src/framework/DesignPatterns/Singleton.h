#pragma once
// Base of the framework's managers: one live component of type T per world, found in the
// scene or created on its own object on first use, kept across scene loads.
// T names itself with `static constexpr std::string_view TypeName`. A T that overrides Awake
// or OnEnable calls the base's first.

#include <mutex>
#include <string>
#include <typeindex>

#include "../Debugger.h"
#include "../TelvarContext.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace TelvarEngine::DesignPatterns {

template <class T>
class Singleton : public engine::Component {
public:
    static constexpr std::string_view SingletonSuffix = " (Singleton)";

    /// The recorded instance, else the one found among the loaded objects, else a new one.
    static T* Instance(engine::World& world) {
        TelvarContext& context = TelvarContext::Of(world);
        const std::lock_guard guard(context.SingletonLock());
        if (auto* recorded = context.Recorded(typeid(T))) return static_cast<T*>(recorded);

        const std::vector<T*> found = world.FindObjectsOfType<T>();
        if (!found.empty()) {
            context.Record(typeid(T), found.front());
            if (found.size() == 1) {
                world.DontDestroyOnLoad(found.front()->GetGameObject());
            } else {
                Debugger::LogError(world, "[Singleton]- There should never be more than 1 singleton! ");
            }
            return found.front();
        }

        engine::GameObject* object = world.CreateGameObject(std::string(T::TypeName));
        T* created = object->template AddComponent<T>();
        world.DontDestroyOnLoad(object);
        context.Record(typeid(T), created);
        Debugger::Log(world, "[Singleton] An instance of {0} was created !", T::TypeName);
        return created;
    }

    /// The recorded live instance without searching or creating; nullptr when none.
    static T* Existing(engine::World& world) {
        TelvarContext& context = TelvarContext::Of(world);
        const std::lock_guard guard(context.SingletonLock());
        return static_cast<T*>(context.Recorded(typeid(T)));
    }

protected:
    Singleton() = default;

    /// A second instance that wakes while one is recorded and alive is destroyed.
    void Awake() override {
        engine::World& world = GetWorld();
        TelvarContext& context = TelvarContext::Of(world);
        const std::lock_guard guard(context.SingletonLock());
        engine::Component* recorded = context.Recorded(typeid(T));
        if (recorded && recorded != this) world.Destroy(this);
    }

    void OnEnable() override {
        std::string name = GetGameObject()->Name();
        if (!name.ends_with(SingletonSuffix)) GetGameObject()->SetName(name.append(SingletonSuffix));
    }

    /// True when this instance was destroyed as a duplicate in Awake.
    bool IsDuplicate() {
        engine::Component* recorded = TelvarContext::Of(GetWorld()).Recorded(typeid(T));
        return recorded && recorded != this;
    }
};

}  // namespace TelvarEngine::DesignPatterns
