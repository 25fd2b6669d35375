#pragma once
// A pool of inactive copies of one template under a holder object named "<pool> Pool".
// Instances are named "<template>_[n]" by creation number; the last one given back is the
// first one taken.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Template.h"

namespace engine {
class World;
}

namespace TelvarEngine::ResourceManagement {

class ObjectPooler {
public:
    using InitAction = std::function<void(engine::GameObject&)>;

    /// Makes the holder and `initialCapacity` instances, all available.
    ObjectPooler(engine::World& world, std::string name, engine::Template templ, int initialCapacity);
    ~ObjectPooler() = default;
    ObjectPooler(const ObjectPooler&) = delete;
    ObjectPooler& operator=(const ObjectPooler&) = delete;

    /// A template that copies `target`: the registered template of its name (or of its name
    /// without the "_[n]" ordinal) when there is one, else its hierarchy of named objects with
    /// their tags, layers, poses and active flags (components are not copied).
    static engine::Template TemplateOf(const engine::GameObject& target);

    /// Takes an instance (making one when none is available), runs `init` on it, activates it.
    engine::GameObject* Pop(const InitAction& init = {});
    /// Gives an instance back: available again and inactive.
    void Push(engine::GameObject* target);
    /// Destroys every instance; the pool stays, empty.
    void Clear();
    /// Every instance inactive and available again, the last created on top.
    void Reset();
    static void SetActive(engine::GameObject* target, bool value);
    /// A new inactive instance under the holder (not yet listed or available).
    engine::GameObject* CreateObject();

    const std::string& Name() const { return name; }
    int AvailableCount() const { return static_cast<int>(availableObjects.size()); }
    const std::vector<engine::Ref<engine::GameObject>>& AllObjects() const { return allObjects; }
    engine::Transform* Holder() const { return parent.Get(); }

private:
    engine::Transform* EnsureHolder();

    engine::World& world;
    std::string name;
    engine::Template templ;
    engine::Ref<engine::Transform> parent;
    std::vector<engine::Ref<engine::GameObject>> availableObjects;  ///< top of the stack last
    std::vector<engine::Ref<engine::GameObject>> allObjects;
};

}  // namespace TelvarEngine::ResourceManagement
