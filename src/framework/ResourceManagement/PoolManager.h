#pragma once
// Named pools of template instances: Pop takes from the pool named like the template (making
// a pool of 10 on first use), Push gives back to the pool of the instance's base name.
// Every framework scene change clears all pools.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "../DesignPatterns/Singleton.h"
#include "ObjectPooler.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace TelvarEngine::ResourceManagement {

enum class Space { World = 0, Self = 1 };

class PoolManager final : public DesignPatterns::Singleton<PoolManager> {
public:
    static constexpr std::string_view TypeName = "TelvarEngine.ResourceManagement.PoolManager";
    static constexpr int DefaultCapacity = 10;

    /// Registers `pool`; when the name is taken, clears the registered pool and keeps it instead.
    void CreatePool(const std::string& poolName, std::unique_ptr<ObjectPooler> pool);
    /// The registered pool, or null (and a report in the framework log).
    ObjectPooler* GetPool(std::string_view poolName);
    ObjectPooler* CurrentPool() const { return currentPool; }
    int PoolCount() const { return static_cast<int>(poolers.size()); }

    static engine::GameObject* Pop(engine::World& world, const engine::Template& templ,
                                   const ObjectPooler::InitAction& onInit);
    /// Places the instance: world pose with Space::World, local pose with Space::Self.
    static engine::GameObject* Pop(engine::World& world, const engine::Template& templ, engine::Vector3 position,
                                   const engine::Quaternion& rotation, Space space);
    static engine::GameObject* Pop(engine::World& world, const engine::Template& templ);
    /// By registered template name; null (and an error in the log) when there is none.
    static engine::GameObject* Pop(engine::World& world, std::string_view templateName);
    static void Push(engine::World& world, const std::string& tag, engine::GameObject* target);
    /// Into the pool of the target's name without its "_[n]" ordinal.
    static void Push(engine::World& world, engine::GameObject* target);
    static void ResetPoolWithTag(engine::World& world, std::string_view tag);
    static void ResetAllPools(engine::World& world);
    static void ClearAllPools(engine::World& world);

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, std::unique_ptr<ObjectPooler>, std::less<>> poolers;
    ObjectPooler* currentPool = nullptr;
};

}  // namespace TelvarEngine::ResourceManagement
