/*
 * Maps names to pools and routes the static Pop and Push calls to the right one through the
 * world's single manager. The Pop overloads narrow down to the one taking an init action, which
 * finds or creates the pool. Instances carry their template's name plus an ordinal, and Push
 * strips the ordinal to find the way back. Pools are cleared but not removed from the map, so
 * pointers to them stay valid while the manager lives.
 */
#include "PoolManager.h"

#include <utility>

#include "../Debugger.h"
#include "../Telvar.h"
#include "platform/engine/log/Log.h"

namespace TelvarEngine::ResourceManagement {

void PoolManager::Awake() {
    Singleton::Awake();
    if (IsDuplicate()) return;
    Instance(GetWorld());  // a manager placed in a scene is the one, kept across loads
    engine::World& world = GetWorld();
    Telvar::onSceneChanged(world).Remove(this, "ClearAllPools");
    Telvar::onSceneChanged(world).Add(this, "ClearAllPools", [this] {
        for (auto& [name, pool] : poolers) pool->Clear();
    });
}

// The scene change listener captures this manager, so it must not outlive it.
void PoolManager::OnDestroy() { Telvar::onSceneChanged(GetWorld()).RemoveAll(this); }

void PoolManager::CreatePool(const std::string& poolName, std::unique_ptr<ObjectPooler> pool) {
    if (const auto it = poolers.find(poolName); it != poolers.end()) {
        it->second->Clear();
        // Destroying a pool object leaves its instances in the world, so those of the rejected
        // pool are destroyed here first.
        if (pool) pool->Clear();
        return;
    }
    if (pool) poolers.emplace(poolName, std::move(pool));
}

ObjectPooler* PoolManager::GetPool(std::string_view poolName) {
    const auto it = poolers.find(poolName);
    if (it == poolers.end()) {
        Debugger::Log(GetWorld(), "There is no pool for the GameObject {0} ", poolName);
        return nullptr;
    }
    currentPool = it->second.get();
    return currentPool;
}

engine::GameObject* PoolManager::Pop(engine::World& world, const engine::Template& templ,
                                     const ObjectPooler::InitAction& onInit) {
    PoolManager* manager = Instance(world);
    // The map is searched directly because GetPool would log a missing pool, which is normal on
    // first use. An existing pool keeps the template it was made with, even if another template of
    // the same name is passed.
    const auto it = manager->poolers.find(templ.name);
    ObjectPooler* pool = nullptr;
    if (it != manager->poolers.end()) {
        pool = it->second.get();
    } else {
        auto created = std::make_unique<ObjectPooler>(world, templ.name, templ, DefaultCapacity);
        // The pointer is taken before ownership moves into the map; the pool itself stays at the
        // same address.
        pool = created.get();
        manager->CreatePool(templ.name, std::move(created));
    }
    manager->currentPool = pool;
    return pool->Pop(onInit);
}

engine::GameObject* PoolManager::Pop(engine::World& world, const engine::Template& templ, engine::Vector3 position,
                                     const engine::Quaternion& rotation, Space space) {
    // The pose is set as the init action, so the instance is placed before it becomes active.
    return Pop(world, templ, [position, rotation, space](engine::GameObject& object) {
        engine::Transform* t = object.GetTransform();
        if (space == Space::World) {
            t->SetPositionAndRotation(position, rotation);
        } else {
            t->SetLocalPosition(position);
            t->SetLocalRotation(rotation);
        }
    });
}

engine::GameObject* PoolManager::Pop(engine::World& world, const engine::Template& templ) {
    // A reused instance still has its earlier pose, so it is put back at the world origin without
    // rotation.
    return Pop(world, templ, engine::Vector3::zero(), engine::Quaternion::identity(), Space::World);
}

engine::GameObject* PoolManager::Pop(engine::World& world, std::string_view templateName) {
    const engine::Template templ = world.Templates().Find(templateName);
    if (!templ) {
        engine::LogError("PoolManager::Pop(): no template named {0}", templateName);
        return nullptr;
    }
    return Pop(world, templ);
}

void PoolManager::Push(engine::World& world, const std::string& tag, engine::GameObject* target) {
    if (!target) return;
    PoolManager* manager = Instance(world);
    if (const auto it = manager->poolers.find(tag); it != manager->poolers.end()) {
        it->second->Push(target);
        return;
    }
    // The new pool fills itself with copies first and the target goes on top. When all copies
    // succeed, 11 objects are available and the next Pop returns the target.
    auto created = std::make_unique<ObjectPooler>(world, tag, ObjectPooler::TemplateOf(*target), DefaultCapacity);
    ObjectPooler* pool = created.get();
    manager->CreatePool(tag, std::move(created));
    pool->Push(target);
}

void PoolManager::Push(engine::World& world, engine::GameObject* target) {
    if (!target) return;
    const std::string& name = target->Name();
    const size_t cut = name.ends_with(']') ? name.rfind('_') : std::string::npos;
    // "Coin_[4]" goes to pool "Coin". The cut relies on the name format used in
    // ObjectPooler::CreateObject, so the two must change together.
    Push(world, cut == std::string::npos ? name : name.substr(0, cut), target);
}

void PoolManager::ResetPoolWithTag(engine::World& world, std::string_view tag) {
    // Going through GetPool also makes this the current pool, and logs when the name is unknown.
    if (ObjectPooler* pool = Instance(world)->GetPool(tag)) pool->Reset();
}

void PoolManager::ResetAllPools(engine::World& world) {
    for (auto& [name, pool] : Instance(world)->poolers) pool->Reset();
}

void PoolManager::ClearAllPools(engine::World& world) {
    for (auto& [name, pool] : Instance(world)->poolers) pool->Clear();
}

}  // namespace TelvarEngine::ResourceManagement
