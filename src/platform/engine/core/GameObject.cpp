/*
 * Tracks whether a game object is active through all its ancestors and tells components when that
 * changes. SetActive and Transform::SetParent note the old state, make their change, then call
 * HierarchyActivityChanged, which walks the subtree through DeliverActivity if the result differs.
 */
#include "GameObject.h"

#include "../log/Log.h"
#include "World.h"

namespace engine {

GameObject::GameObject(World& world_, std::string name_) : world(&world_), name(std::move(name_)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    if (value < 0 || value >= LayerCount) {
        LogWarning("GameObject::SetLayer(): layer {0} out of range on {1}", value, name);
        return;
    }
    layer = value;
}

void GameObject::SetLayerRecursively(int value) {
    // An out-of-range value is refused and logged once for each object in the subtree.
    SetLayer(value);
    for (const Transform* child : transform->Children()) child->GetGameObject()->SetLayerRecursively(value);
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = transform; t; t = t->Parent()) {
        if (!t->GetGameObject()->activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Must be read before the flag changes; under an inactive parent both states are false and no
    // hook runs.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    HierarchyActivityChanged(wasActive);
}

void GameObject::HierarchyActivityChanged(bool wasActive) {
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive && !destroyPending) DeliverActivity(nowActive);
}

void GameObject::DeliverActivity(bool active) {
    // Copies: hooks may add components or children.
    std::vector<Ref<Component>> own;
    own.reserve(components.size());
    for (const auto& c : components) own.emplace_back(c.get());
    for (const auto& ref : own) {
        Component* c = ref.Get();
        // An earlier hook in this loop may have destroyed this component or marked it for
        // destruction.
        if (!c || c->destroyPending) continue;
        if (active) {
            if (!c->awakeCalled) {
                // Inside a construction scope Awake is held back, so that it does not run on a
                // half-built object.
                if (world->constructionDepth == 0) world->Awaken(c);
            } else if (c->enabled && !c->enableDelivered && ActiveInHierarchy()) {
                // Activity is tested again because a previous hook may have switched the object
                // off.
                c->enableDelivered = true;
                c->OnEnable();
            }
        } else if (c->enableDelivered) {
            c->enableDelivered = false;
            c->OnDisable();
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (const Transform* child : transform->Children()) kids.emplace_back(child->GetGameObject());
    for (const auto& kid : kids) {
        // A child switched off by its own flag stays inactive whatever its parents do, so its
        // whole branch is skipped.
        if (kid && kid->activeSelf) kid->DeliverActivity(active);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set before registration, since the component's own lookups go through it.
    raw->gameObject = this;
    components.push_back(std::move(component));
    world->RegisterComponent(raw);
}

}  // namespace engine
