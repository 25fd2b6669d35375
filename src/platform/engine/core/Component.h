#pragma once
// Base of scene components: lifecycle and per-frame hooks, contact hooks, lookups.
// Include GameObject.h to use the GetComponent* templates.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Object.h"
#include "Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct Time;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject; }
    Transform* GetTransform() const;
    World& GetWorld() const;
    const Time& GetTime() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    /// A disabled component gets no per-frame hooks; OnEnable/OnDisable follow the flag.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines owned by this component, stopped when it is destroyed.
    RoutineHandle After(float seconds, std::function<void()> action);
    RoutineHandle AfterRealTime(float seconds, std::function<void()> action);
    RoutineHandle When(std::function<bool()> predicate, std::function<void()> action);
    RoutineHandle EveryFrame(std::function<void()> action);
    RoutineHandle AfterFixedStep(std::function<void()> action);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awakeCalled = false;
    bool startCalled = false;
    bool enableDelivered = false;  // OnEnable sent and no OnDisable since
    bool destroyPending = false;
    size_t registryIndex = 0;
};

}  // namespace engine
