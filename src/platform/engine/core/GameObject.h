/*
 * Holds the state of a scene object and searches its components by type. The object owns its
 * components, while the world and transform are plain pointers. Searches go down or up the tree
 * through the Transform links and pass over components waiting to be destroyed. The Component
 * lookup templates are defined at the end, where GameObject is a complete type.
 */
#pragma once
// A named scene object: tag, layer, active flag, a Transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Component.h"
#include "Layers.h"
#include "Ref.h"
#include "Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);
    /// Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    // The pointer is borrowed; callers must not delete it.
    Transform* GetTransform() const { return transform; }
    World& GetWorld() const { return *world; }
    bool IsDestroyPending() const { return destroyPending; }

    /// Adds a component; Awake (and OnEnable) run now when the object is active,
    /// or when the surrounding construction scope closes.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before ownership moves into Attach. The returned pointer is borrowed, so a caller
        // that keeps it across frames should hold a Ref instead.
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (c->destroyPending) continue;
            // dynamic_cast lets T be a base class or an interface, and the first match in order of
            // adding wins.
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (c->destroyPending) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object makes all its descendants inactive, so the search can stop here
        // without visiting them.
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        // The object itself comes first, then each child's whole branch in sibling order. This is
        // depth first, so a deep match under the first child beats a direct match on the second.
        if (T* own = GetComponent<T>()) return own;
        for (const Transform* child : transform->Children()) {
            if (T* found = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        // One vector is passed down the recursion, which saves building and joining a list per
        // child. The order is parent before children.
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object, so a component of its own is found before any on an ancestor.
        // Inactive objects are searched too.
        for (const Transform* t = transform; t; t = t->Parent()) {
            if (T* found = t->GetGameObject()->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Unlike the typed lookups, this list includes components whose destruction is pending.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;
    friend class Transform;
    // Private, so that game objects are created through the friend World.
    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void HierarchyActivityChanged(bool wasActive);
    void DeliverActivity(bool active);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Checked again at each level, because a child may be switched off while its parent is
        // active.
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* c : GetComponents<T>()) out.push_back(c);
        for (const Transform* child : transform->Children()) child->GetGameObject()->CollectInChildren(out, includeInactive);
    }

    World* world = nullptr;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // The object's own flag; it counts as active only if every ancestor's flag is set too.
    bool activeSelf = true;
    // Once set, activity changes no longer send hooks to this object's components.
    bool destroyPending = false;
    bool keepOnLoad = false;
    // Null until set from outside the constructor; the child and activity walks rely on it.
    Transform* transform = nullptr;
    // Held by unique_ptr, so component addresses stay valid when the vector grows.
    std::vector<std::unique_ptr<Component>> components;
};

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

}  // namespace engine
