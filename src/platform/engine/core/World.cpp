/*
 * Owns the objects, systems and routines of one running scene and drives them frame by frame
 * through Step. New components are registered, woken by Awaken and queued in pendingStart; only
 * after their Start do the per-frame passes reach them. Destruction has two stages: hooks run and
 * Refs expire first, then Compact frees the memory. Between the two, destroyed entries stay in
 * place as null slots or destroyPending objects, so loops and raw pointers in use hold. Scene
 * loading combines both paths: it destroys the old roots, compacts, then builds under a
 * ConstructionScope.
 */
#include "World.h"

#include <algorithm>
#include <utility>

#include "../log/Log.h"

namespace engine {

World::World() = default;

World::~World() {
    tearingDown = true;
    // Objects go first (their OnDestroy may still use a system), then systems, newest first.
    while (!objects.empty()) {
        GameObject* root = nullptr;
        for (const auto& o : objects) {
            if (!o->destroyPending && !o->transform->Parent()) {
                root = o.get();
                break;
            }
        }
        // The search restarts for each root because OnDestroy may add or destroy objects. With no
        // live root left, whatever remains is freed by the clear below.
        if (!root) break;
        DestroyObjectNow(root);
        Compact();
    }
    objects.clear();
    routines.clear();
    while (!systems.empty()) systems.pop_back();
}

World::ConstructionScope::ConstructionScope(World& w) : world(w) { ++world.constructionDepth; }

World::ConstructionScope::~ConstructionScope() {
    // Only the outermost scope delivers Awake. An Instantiate inside a scene builder brings the
    // depth from 1 to 2 and back to 1, so its components wait until the whole scene is built.
    if (--world.constructionDepth > 0) return;
    auto waiting = std::move(world.pendingAwake);
    world.pendingAwake.clear();
    // Refs, because one component's Awake may destroy another that is still waiting. The depth is
    // 0 by now, so components added during these calls wake at once if their object is active.
    std::vector<Ref<Component>> refs(waiting.begin(), waiting.end());
    for (const auto& ref : refs) {
        Component* c = ref.Get();
        if (c && !c->awakeCalled && !c->destroyPending && c->GetGameObject()->ActiveInHierarchy()) world.Awaken(c);
    }
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    objects.push_back(std::move(object));
    // Every object gets its Transform here, before anyone else sees it; the rest of the world
    // dereferences transform without a check.
    raw->transform = raw->AddComponent<Transform>();
    if (parent) raw->transform->SetParent(parent, false);
    return raw;
}

GameObject* World::Instantiate(const Template& t, Vector3 position, const Quaternion& rotation, Transform* parent) {
    if (!t) {
        LogError("Instantiate(): empty template");
        return nullptr;
    }
    // Holds back Awake until the pose is set and the builder has added every component and child.
    // It still runs before the caller gets the pointer, unless an outer scope is open.
    ConstructionScope scope(*this);
    GameObject* root = CreateGameObject(t.name);
    if (parent) root->GetTransform()->SetParent(parent, false);
    root->GetTransform()->SetPositionAndRotation(position, rotation);
    t.build(*root);
    return root;
}

GameObject* World::Instantiate(std::string_view templateName, Vector3 position, const Quaternion& rotation,
                               Transform* parent) {
    // A copy, so a builder that replaces its own template in the registry does not destroy the
    // function being run.
    const Template t = templates.Find(templateName);
    if (!t) {
        LogError("Instantiate(): no template named {0}", templateName);
        return nullptr;
    }
    return Instantiate(t, position, rotation, parent);
}

void World::RegisterComponent(Component* component) {
    // registryIndex names the component's slot in components, which lets destruction clear it
    // without a search. Compact renumbers it whenever slots move.
    component->registryIndex = components.size();
    components.push_back(component);
    if (constructionDepth > 0) {
        pendingAwake.push_back(component);
    } else if (component->GetGameObject()->ActiveInHierarchy()) {
        Awaken(component);
    }
}

void World::Awaken(Component* component) {
    const Ref<Component> ref(component);
    // Set before the hook so that SetEnabled works inside Awake. If it already sent OnEnable
    // there, enableDelivered stops a second one below.
    component->awakeCalled = true;
    component->Awake();
    if (!ref || component->destroyPending) return;
    // Queued even when disabled; RunStarts keeps it waiting until it is enabled and its object
    // active.
    pendingStart.push_back(component);
    if (component->enabled && !component->enableDelivered && component->GetGameObject()->ActiveInHierarchy()) {
        component->enableDelivered = true;
        component->OnEnable();
    }
}

// By index and up to the count at the start: a system added during the pass (a callback that
// makes one on first use) would move the others in memory, and joins from the next pass.
void World::ForEachSystem(const std::function<void(WorldSystem*)>& call) {
    for (std::size_t i = 0, n = systems.size(); i < n; ++i) call(systems[i].get());
}

void World::Step(float realSeconds) {
    if (!(realSeconds >= 0.0f)) realSeconds = 0.0f;  // also catches NaN
    time.frameCount += 1;
    time.unscaledDeltaTime = realSeconds;
    // The cap limits how much game time a long frame can bring: 0.5 real seconds at scale 1 give a
    // deltaTime of about 0.333, while unscaledTime still gains 0.5.
    time.deltaTime = std::min(realSeconds, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += realSeconds;

    // Runs ahead of the fixed steps, so what woke before this frame can take part in all of its
    // passes. Anything woken later in the frame waits for the next Step to start.
    RunStarts();

    fixedAccumulator += time.deltaTime;
    const float frameDelta = time.deltaTime;
    const double fixedStep = time.fixedDeltaTime;
    // Whole fixed steps are taken from the accumulator and the remainder is carried over. A frame
    // of 0.05 with a step of 0.02 runs two steps and leaves 0.01, an interpolation of 0.5. The
    // small tolerance keeps rounding from delaying a step that is due; the test for a positive
    // step prevents an endless loop.
    while (fixedStep > 0.0 && fixedAccumulator + 1e-9 >= fixedStep) {
        fixedAccumulator -= fixedStep;
        RunFixedStep();
    }
    // The tolerance can take slightly more than was there, which would make the interpolation
    // negative.
    if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;
    time.deltaTime = frameDelta;
    const float interpolation = fixedStep > 0.0 ? static_cast<float>(fixedAccumulator / fixedStep) : 0.0f;
    ForEachSystem([&](WorldSystem* s) { s->AfterFixedSteps(*this, interpolation); });

    ForEachSystem([&](WorldSystem* s) { s->PollInput(*this); });
    ForEachSystem([&](WorldSystem* s) { s->Dispatch(*this); });
    ForEachLive(&Component::Update);
    RunRoutines(false);
    ForEachLive(&Component::LateUpdate);
    ForEachSystem([&](WorldSystem* s) { s->Render(*this); });
    // Destroys come after rendering, so an object passed to Destroy during Update still gets
    // LateUpdate and is still present for this frame's Render.
    RunPendingDestroys();
    Compact();
    if (!sceneToLoad.empty()) {
        // Emptied before the load, so a LoadScene call made while the new scene wakes up is kept
        // for the next frame.
        const std::string name = std::exchange(sceneToLoad, {});
        PerformSceneLoad(name);
    }
}

void World::StepFor(float totalSeconds, float frameSeconds) {
    if (frameSeconds <= 0.0f) return;
    // Rounds to the nearest whole number of frames: 1.0 second in frames of 0.3 runs 3 frames, 0.9
    // seconds in all.
    const long long frames = static_cast<long long>(totalSeconds / frameSeconds + 0.5);
    for (long long i = 0; i < frames; ++i) Step(frameSeconds);
}

void World::RunStarts() {
    // Taken out first, so components woken by a Start collect in the emptied list and wait for the
    // next frame.
    auto waiting = std::move(pendingStart);
    pendingStart.clear();
    std::vector<Ref<Component>> refs(waiting.begin(), waiting.end());
    for (const auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || c->destroyPending || c->startCalled) continue;
        if (!c->IsActiveAndEnabled()) {
            pendingStart.push_back(c);  // starts once enabled
            continue;
        }
        c->startCalled = true;
        c->Start();
    }
}

void World::RunFixedStep() {
    const float frameDelta = time.deltaTime;
    time.inFixedTimeStep = true;
    time.fixedTime += time.fixedDeltaTime;
    // Hooks read the same deltaTime field in both kinds of step; it holds the fixed length here
    // and is put back at the end.
    time.deltaTime = time.fixedDeltaTime;
    ForEachLive(&Component::FixedUpdate);
    ForEachSystem([&](WorldSystem* s) { s->FixedStep(*this, time.fixedDeltaTime); });
    RunRoutines(true);
    time.inFixedTimeStep = false;
    time.deltaTime = frameDelta;
}

void World::ForEachLive(void (Component::*hook)()) {
    // The count is fixed and access is by index because a hook may register components and
    // reallocate the vector. Newcomers are left for a later pass, and slots cleared by a destroy
    // are null.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c || !c->startCalled || c->destroyPending || !c->IsActiveAndEnabled()) continue;
        (c->*hook)();
    }
}

RoutineHandle World::AddRoutine(Routine routine) {
    routine.state = std::make_shared<RoutineState>();
    // RunRoutines compares this with the current frame, so a routine made during a frame first
    // runs in the next one, even with a delay of 0. AfterFixedStep routines are exempt.
    routine.createdFrame = time.frameCount;
    // Made before the routine is moved into the list, while its state pointer is still filled.
    RoutineHandle handle(routine.state);
    routines.push_back(std::move(routine));
    return handle;
}

namespace {
std::weak_ptr<const Object::LifeToken> TokenOf(const Object* owner) {
    return owner ? owner->Token() : std::weak_ptr<const Object::LifeToken>{};
}
}  // namespace

RoutineHandle World::After(const Object* owner, float seconds, std::function<void()> action) {
    // hasOwner is kept beside the token because an empty weak_ptr also counts as expired; without
    // it, ownerless routines would end at once. The due time is in scaled seconds: After(0.5) at
    // timeScale 0.5 takes about one real second.
    return AddRoutine({RoutineKind::After, TokenOf(owner), owner != nullptr, time.time + seconds, 0, {}, std::move(action), {}});
}

RoutineHandle World::AfterRealTime(const Object* owner, float seconds, std::function<void()> action) {
    return AddRoutine({RoutineKind::AfterRealTime, TokenOf(owner), owner != nullptr, time.unscaledTime + seconds, 0, {},
                       std::move(action), {}});
}

RoutineHandle World::When(const Object* owner, std::function<bool()> predicate, std::function<void()> action) {
    return AddRoutine({RoutineKind::When, TokenOf(owner), owner != nullptr, 0.0, 0, std::move(predicate),
                       std::move(action), {}});
}

RoutineHandle World::EveryFrame(const Object* owner, std::function<void()> action) {
    return AddRoutine({RoutineKind::EveryFrame, TokenOf(owner), owner != nullptr, 0.0, 0, {}, std::move(action), {}});
}

RoutineHandle World::AfterFixedStep(const Object* owner, std::function<void()> action) {
    return AddRoutine({RoutineKind::AfterFixedStep, TokenOf(owner), owner != nullptr, 0.0, 0, {}, std::move(action), {}});
}

// Called with true at the end of each fixed step and with false once a frame between Update and
// LateUpdate. Each call handles its own kinds, but either one retires cancelled or
// ownerless-by-expiry routines.
void World::RunRoutines(bool fixedStepPhase) {
    const size_t count = routines.size();
    bool anyDone = false;
    for (size_t i = 0; i < count; ++i) {
        Routine& r = routines[i];
        if (r.state->cancelled || r.state->finished || (r.hasOwner && r.owner.expired())) {
            r.state->finished = true;
            anyDone = true;
            continue;
        }
        if ((r.kind == RoutineKind::AfterFixedStep) != fixedStepPhase) continue;
        // An AfterFixedStep routine made in FixedUpdate therefore runs at the end of that same
        // step.
        if (r.createdFrame >= time.frameCount && r.kind != RoutineKind::AfterFixedStep) continue;

        bool fire = false;
        bool once = true;
        switch (r.kind) {
            case RoutineKind::After: fire = time.time + 1e-9 >= r.due; break;
            case RoutineKind::AfterRealTime: fire = time.unscaledTime + 1e-9 >= r.due; break;
            case RoutineKind::When: fire = r.predicate && r.predicate(); break;
            case RoutineKind::EveryFrame: fire = true; once = false; break;
            case RoutineKind::AfterFixedStep: fire = true; break;
        }
        if (!fire) continue;
        // The action may add routines and so move the vector: hold what we need.
        const auto state = routines[i].state;
        const auto action = routines[i].action;
        if (once) {
            // Marked before the action runs, so its handle already reports inactive inside the
            // action.
            state->finished = true;
            anyDone = true;
        }
        if (action) action();
    }
    if (anyDone) {
        std::erase_if(routines, [](const Routine& r) { return r.state->finished || r.state->cancelled; });
    }
}

void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    // Only queued here: the object stays fully alive until the end of a frame in which the due
    // time is reached. The delay counts in scaled time, and a negative one is treated as 0.
    pendingDestroys.push_back({Ref<Object>(object), object, nullptr, time.time + std::max(0.0f, delay)});
}

void World::Destroy(Component* component, float delay) {
    if (!component) return;
    pendingDestroys.push_back({Ref<Object>(component), nullptr, component, time.time + std::max(0.0f, delay)});
}

// Runs the hooks and expires the Refs before returning, but the memory stays until the next
// Compact.
void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyObjectNow(object);
}

void World::DestroyImmediate(Component* component) {
    if (component) DestroyComponentNow(component);
}

void World::RunPendingDestroys() {
    // Destroys made by OnDestroy with no delay go in the same frame.
    for (int round = 0; round < 16 && !pendingDestroys.empty(); ++round) {
        // Due entries are moved out before any hook runs, since OnDestroy may add to
        // pendingDestroys. Chains deeper than 16 rounds continue next frame.
        std::vector<PendingDestroy> due;
        std::erase_if(pendingDestroys, [&](const PendingDestroy& p) {
            if (!p.target) return true;
            if (p.due > time.time + 1e-9) return false;
            due.push_back(p);
            return true;
        });
        if (due.empty()) break;
        for (const auto& p : due) {
            // Tested again because an earlier entry may have taken this one along, as when a
            // parent and its child are both queued.
            if (!p.target) continue;
            if (p.object) DestroyObjectNow(p.object);
            else DestroyComponentNow(p.component);
        }
    }
}

void World::DestroyObjectNow(GameObject* root) {
    if (root->destroyPending) return;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyPending) continue;
        subtree.push_back(o);
        const auto& kids = o->transform->Children();
        // Children are pushed in reverse so that they are popped in order: a root with children A
        // and B, where A has a child A1, is listed as root, A, A1, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    // The whole subtree is marked before any hook, so a hook can neither destroy part of it again
    // nor enable its components. All OnDisable calls then come before the first OnDestroy, and
    // Refs expire only after both.
    for (GameObject* o : subtree) o->destroyPending = true;
    for (GameObject* o : subtree) {
        for (const auto& c : o->components) {
            if (c->enableDelivered) {
                c->enableDelivered = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : subtree) {
        for (const auto& c : o->components) {
            c->destroyPending = true;
            if (c->awakeCalled) c->OnDestroy();
        }
    }
    // Only the root is unlinked, because its parent lives on; links inside the subtree are freed
    // together with it.
    if (Transform* parent = root->transform->Parent()) std::erase(parent->children, root->transform);
    root->transform->parent = nullptr;
    for (GameObject* o : subtree) {
        for (const auto& c : o->components) {
            // The slot must still hold this very component, otherwise another's entry would be
            // cleared. It becomes null instead of being erased, so a running ForEachLive keeps its
            // positions.
            if (c->registryIndex < components.size() && components[c->registryIndex] == c.get()) {
                components[c->registryIndex] = nullptr;
            }
            c->Expire();
        }
        o->Expire();
    }
}

void World::DestroyComponentNow(Component* component) {
    if (component->destroyPending) return;
    // Refused because the world relies on each object having a Transform for its hierarchy.
    if (dynamic_cast<Transform*>(component)) {
        LogError("Destroy(): a Transform cannot be destroyed on its own ({0})", component->Name());
        return;
    }
    component->destroyPending = true;
    if (component->enableDelivered) {
        component->enableDelivered = false;
        component->OnDisable();
    }
    if (component->awakeCalled) component->OnDestroy();
    if (component->registryIndex < components.size() && components[component->registryIndex] == component) {
        components[component->registryIndex] = nullptr;
    }
    component->Expire();
}

void World::Compact() {
    // Free what was destroyed; memory outlives the frame so a hook that destroyed itself can return.
    std::vector<std::unique_ptr<Component>> freedComponents;
    for (const auto& o : objects) {
        if (o->destroyPending) continue;
        auto& list = o->components;
        for (auto& c : list) {
            // Moved out rather than freed, since the waiting lists and the registry still point to
            // these components and are read below.
            if (c->destroyPending) freedComponents.push_back(std::move(c));
        }
        std::erase(list, nullptr);
    }
    const bool anyGone = !freedComponents.empty() ||
                         std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o->destroyPending; });
    if (!anyGone) return;
    std::erase_if(pendingStart, [](Component* c) { return c->destroyPending; });
    std::erase_if(pendingAwake, [](Component* c) { return c->destroyPending; });
    std::erase(components, nullptr);
    // Slots have moved up, so indexes must follow: from [a, null, c] to [a, c], the index of c
    // goes from 2 to 1.
    for (size_t i = 0; i < components.size(); ++i) components[i]->registryIndex = i;
    // Objects go last: their components are still read while pendingStart and pendingAwake are
    // filtered.
    std::erase_if(objects, [](const auto& o) { return o->destroyPending; });
}

bool World::LoadScene(std::string_view name) {
    if (!scenes.Contains(name)) {
        LogError("LoadScene(): no scene named {0}", name);
        return false;
    }
    // The load happens at the end of the current or next Step; if several calls come before that,
    // the last name wins.
    sceneToLoad = std::string(name);
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    if (!scenes.Contains(name)) {
        LogError("LoadScene(): no scene named {0}", name);
        return false;
    }
    PerformSceneLoad(std::string(name));
    return true;
}

void World::PerformSceneLoad(const std::string& name) {
    // RootObjects returns its own list, so hooks that create or destroy objects do not disturb the
    // loop. Inactive roots are in it too.
    for (GameObject* root : RootObjects()) {
        if (!root->keepOnLoad) DestroyObjectNow(root);
    }
    Compact();
    // Routines without an owner survive the change of scene.
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const Routine& r) { return r.hasOwner && r.owner.expired(); }),
                   routines.end());
    {
        // Closes before sceneLoaded fires, so listeners meet a scene whose active components are
        // already awake.
        ConstructionScope scope(*this);
        activeScene = name;
        scenes.Find(name)(*this);
    }
    sceneLoaded.Invoke(name);
}

void World::DontDestroyOnLoad(GameObject* object) {
    // The mark goes on the root, the only place a scene load looks, so the whole tree around the
    // object is kept.
    if (object) object->GetTransform()->Root()->GetGameObject()->keepOnLoad = true;
}

int World::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    return sceneLoaded.Add(std::move(listener));
}

void World::RemoveSceneLoadedListener(int id) {
    sceneLoaded.Remove(id);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    // Searching from position 1 skips a leading slash. Both "/A/B" and "A/B" split into "A" and
    // "B", with "A" required to be a root. A name without an inner slash matches an active object
    // at any depth.
    const size_t slash = nameOrPath.find('/', 1);
    std::string_view first = nameOrPath;
    std::string_view rest;
    if (!first.empty() && first.front() == '/') first.remove_prefix(1);
    if (slash != std::string_view::npos) {
        first = nameOrPath.substr(nameOrPath.front() == '/' ? 1 : 0, slash - (nameOrPath.front() == '/' ? 1 : 0));
        rest = nameOrPath.substr(slash + 1);
    }
    for (const auto& o : objects) {
        if (o->destroyPending || !o->ActiveInHierarchy()) continue;
        if (rest.empty()) {
            if (o->name == first) return o.get();
        } else if (!o->transform->Parent() && o->name == first) {
            Transform* t = o->transform->Find(rest);
            if (t && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Objects are kept in creation order, so the oldest active match is returned.
    for (const auto& o : objects) {
        if (!o->destroyPending && o->ActiveInHierarchy() && o->tag == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects) {
        if (!o->destroyPending && o->ActiveInHierarchy() && o->tag == tag) out.push_back(o.get());
    }
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects) {
        if (!o->destroyPending && !o->transform->Parent()) out.push_back(o.get());
    }
    return out;
}

}  // namespace engine
