/*
 * Checks two kinds of shared instance: a component that is looked up in a world and cached, and a
 * plain object that is built on first use. The component kind creates nothing itself, so tests add
 * and destroy instances and watch what the lookup returns. The plain kind lives across the
 * process, so each of its tests has its own class and an atomic counter in its constructor.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "interaction/MonoSingleton.h"
#include "interaction/Singleton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"

namespace {

class Probe : public Framework::MonoSingleton<Probe> {};

TEST(MonoSingleton, FindsOnDemandAndAnyDestroyedInstanceClearsTheCache) {
    engine::World world;
    EXPECT_EQ(Probe::Instance(world), nullptr) << "never creates one";
    Probe* first = world.CreateGameObject("first")->AddComponent<Probe>();
    Probe* second = world.CreateGameObject("second")->AddComponent<Probe>();
    world.Step(0.02f);
    ASSERT_EQ(Probe::Instance(world), first);

    // Destroying the uncached one still drops the cache; the lookup finds the first again.
    world.DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(Probe::Instance(world), first);

    world.DestroyImmediate(first->GetGameObject());
    Probe* third = world.CreateGameObject("third")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(world), third) << "a destroyed instance counts as empty";

    third->GetGameObject()->SetActive(false);
    // The fourth probe exists only to be destroyed, which drops the cached third. The new lookup
    // then skips the inactive third and finds nothing.
    world.DestroyImmediate(world.CreateGameObject("fourth")->AddComponent<Probe>()->GetGameObject());
    EXPECT_EQ(Probe::Instance(world), nullptr) << "only active objects are found";
}

TEST(MonoSingleton, EachWorldHasItsOwn) {
    engine::World a;
    engine::World b;
    Probe* inA = a.CreateGameObject("p")->AddComponent<Probe>();
    Probe* inB = b.CreateGameObject("p")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(a), inA);
    EXPECT_EQ(Probe::Instance(b), inB);
}

std::atomic<int> constructed{0};

class Counted : public Framework::Singleton<Counted> {
    // The constructor is private, so the base needs friendship to build the object.
    friend class Framework::Singleton<Counted>;
    Counted() {
        ++constructed;
        // The pause keeps construction going long enough for the other threads to arrive while it
        // is unfinished.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

TEST(Singleton, CreatedOnceUnderConcurrentFirstUse) {
    std::vector<const Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own element, so the vector needs no lock.
        threads.emplace_back([&seen, i] { seen[i] = &Counted::Instance(); });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(constructed.load(), 1);
    for (const Counted* s : seen) EXPECT_EQ(s, seen.front());
}

std::atomic<int> attempts{0};

class Fragile : public Framework::Singleton<Fragile> {
    friend class Framework::Singleton<Fragile>;
    Fragile() {
        // The count rises before the throw. Attempt 1 fails, attempt 2 succeeds, and the last call
        // below reuses that object, so the total stays at 2.
        if (++attempts == 1) throw std::runtime_error("first construction fails");
    }
};

TEST(Singleton, AThrowingConstructorLeavesItEmptyAndTheNextCallRetries) {
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    const Fragile* made = &Fragile::Instance();
    EXPECT_EQ(attempts.load(), 2);
    EXPECT_EQ(&Fragile::Instance(), made);
}

}  // namespace
