#pragma once
// Keeps the list of objects inside a trigger or touching a collider; a subclass decides which
// colliders count.

#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace tower {

class Container : public engine::Component {
public:
    enum class ContainerType : int { Object = 0, Symbol = 1, Axis = 2 };

    engine::Event<engine::Collider*> onEnter;
    engine::Event<engine::Collider*> onExit;
    /// Free for the owner's use.
    int index = -1;

    virtual bool IsTriggered(engine::Collider* other) = 0;

    void Restore() { objects.clear(); }
    void AddObjects(const std::vector<engine::Transform*>& list) { objects.insert(objects.end(), list.begin(), list.end()); }
    std::vector<engine::Transform*>& GetObjects() { return objects; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    void Enter(engine::Collider* other);
    void Exit(engine::Collider* other);

    std::vector<engine::Transform*> objects;
};

}  // namespace tower
