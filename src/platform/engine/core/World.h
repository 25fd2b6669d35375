#pragma once
// A scene: owns its game objects and subsystems and runs the frame loop.
// Step(seconds) advances one frame; tests drive it with a manual clock.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "../math/Quaternion.h"
#include "../math/Vector3.h"
#include "Event.h"
#include "GameObject.h"
#include "Routine.h"
#include "Template.h"
#include "Time.h"
#include "WorldSystem.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// One frame: time, Start, fixed steps (FixedUpdate, physics, contacts, fixed-step routines),
    /// input, dispatch, Update, routines, LateUpdate, render, destruction.
    void Step(float realSeconds);
    /// Runs frames of frameSeconds until totalSeconds have passed.
    void StepFor(float totalSeconds, float frameSeconds = 1.0f / 60.0f);

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vector3 position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// nullptr (and an error in the log) when no template has that name.
    GameObject* Instantiate(std::string_view templateName, Vector3 position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName) {
        return Instantiate(templateName, Vector3::zero(), Quaternion::identity());
    }
    SceneRegistry& Scenes() { return scenes; }
    /// Replaces the scene at the end of this frame: every root object not kept by
    /// DontDestroyOnLoad is destroyed, the named scene is built, then the listeners hear of it.
    /// False (and an error in the log) when no scene has that name.
    bool LoadScene(std::string_view name);
    /// Loads at once; for start-up, outside a frame.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene; }
    /// Keeps the object's root across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    /// Called after every scene load with the scene's name; returns an id for removal. Added or
    /// removed during a call, a listener follows Event's rule.
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveSceneLoadedListener(int id);

    TemplateRegistry& Templates() { return templates; }
    const TemplateRegistry& Templates() const { return templates; }

    /// Destroyed at the end of the frame in which `delay` seconds of game time have passed.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    /// First active object of that name; "A/B" finds B under a root A.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> RootObjects() const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components) {
            if (!c || c->destroyPending) continue;
            if (!includeInactive && !c->GetGameObject()->ActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components) {
            if (!c || c->destroyPending) continue;
            if (!includeInactive && !c->GetGameObject()->ActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }

    // Routines. A routine never runs in the frame it was made in; an owner's destruction stops it.
    RoutineHandle After(const Object* owner, float seconds, std::function<void()> action);
    RoutineHandle AfterRealTime(const Object* owner, float seconds, std::function<void()> action);
    RoutineHandle When(const Object* owner, std::function<bool()> predicate, std::function<void()> action);
    RoutineHandle EveryFrame(const Object* owner, std::function<void()> action);
    /// Runs once after the next physics step.
    RoutineHandle AfterFixedStep(const Object* owner, std::function<void()> action);

    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = system.get();
        systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetOrAddSystem() {
        if (T* existing = GetSystem<T>()) return existing;
        return AddSystem<T>();
    }

    /// While one is open, Awake/OnEnable of new components wait until the outermost closes,
    /// so a builder can set fields first.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& world;
    };

private:
    void ForEachSystem(const std::function<void(WorldSystem*)>& call);
    friend class GameObject;
    friend class Component;

    enum class RoutineKind { After, AfterRealTime, When, EveryFrame, AfterFixedStep };
    struct Routine {
        RoutineKind kind = RoutineKind::After;
        std::weak_ptr<const Object::LifeToken> owner;
        bool hasOwner = false;
        double due = 0.0;
        long long createdFrame = 0;
        std::function<bool()> predicate;
        std::function<void()> action;
        std::shared_ptr<RoutineState> state;
    };
    struct PendingDestroy {
        Ref<Object> target;
        GameObject* object = nullptr;
        Component* component = nullptr;
        double due = 0.0;
    };

    void RegisterComponent(Component* component);
    void Awaken(Component* component);
    void RunStarts();
    void RunFixedStep();
    void ForEachLive(void (Component::*hook)());
    RoutineHandle AddRoutine(Routine routine);
    void RunRoutines(bool fixedStepPhase);
    void RunPendingDestroys();
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void Compact();
    void PerformSceneLoad(const std::string& name);

    Time time;
    double fixedAccumulator = 0.0;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // creation order; null once destroyed
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingAwake;
    int constructionDepth = 0;
    std::vector<Routine> routines;
    std::vector<PendingDestroy> pendingDestroys;
    TemplateRegistry templates;
    SceneRegistry scenes;
    std::string activeScene;
    std::string sceneToLoad;
    Event<const std::string&> sceneLoaded;
    std::vector<std::unique_ptr<WorldSystem>> systems;
    bool tearingDown = false;
};

}  // namespace engine
