/*
 * Tests the per-world singleton: the first request either adopts an instance already in the world
 * or creates an object for one, and later requests return the same pointer. Log captures tell the
 * two paths apart, since creating and finding several each leave their own message. The tests also
 * follow the instance through a scene load, a late duplicate and its own destruction.
 */
#include <gtest/gtest.h>

#include "framework/DesignPatterns/Singleton.h"
#include "platform/engine/log/Log.h"

using TelvarEngine::DesignPatterns::Singleton;

namespace {

// A minimal singleton with no behaviour of its own. The type name appears in the created object's
// name and in the creation message, so the expected strings below depend on it.
class Manager final : public Singleton<Manager> {
public:
    static constexpr std::string_view TypeName = "Tests.Manager";
};

}  // namespace

TEST(FrameworkSingleton, CreatesANamedObjectOnFirstUseAndKeepsIt) {
    engine::World world;
    // The scene builds nothing, so a manager found after the load must be the one that survived
    // it.
    world.Scenes().Register("Empty", [](engine::World&) {});
    engine::LogCapture log;
    Manager* first = Manager::Instance(world);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "Tests.Manager (Singleton)");
    EXPECT_TRUE(log.Contains("[Singleton] An instance of Tests.Manager was created !"));
    EXPECT_EQ(Manager::Instance(world), first);
    EXPECT_EQ(log.Count("was created"), 1);

    ASSERT_TRUE(world.LoadScene("Empty"));
    world.Step(0.1f);
    EXPECT_EQ(Manager::Instance(world), first);
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}

TEST(FrameworkSingleton, FindsTheSceneInstanceAndReportsSeveral) {
    struct Case {
        const char* name;
        int inScene;
        bool reportsSeveral;
    };
    const Case cases[] = {{"one in the scene", 1, false}, {"two in the scene", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        std::vector<Manager*> placed;
        {
            // Both wake together, as a scene's objects do, before anything is recorded.
            engine::World::ConstructionScope scope(world);
            for (int i = 0; i < c.inScene; ++i) {
                placed.push_back(world.CreateGameObject("Placed")->AddComponent<Manager>());
            }
        }
        // Starts after both have woken, so the report about several has to come from the request
        // itself.
        engine::LogCapture log;
        // The first one placed wins and its object is renamed with the suffix, where a created one
        // would be named after the type.
        EXPECT_EQ(Manager::Instance(world), placed.front());
        EXPECT_EQ(log.Contains("[Singleton]- There should never be more than 1 singleton! "), c.reportsSeveral);
        EXPECT_FALSE(log.Contains("was created"));
        EXPECT_EQ(placed.front()->GetGameObject()->Name(), "Placed (Singleton)");
    }
}

TEST(FrameworkSingleton, ALaterSecondInstanceIsDestroyedAndADestroyedOneIsReplaced) {
    engine::World world;
    Manager* first = Manager::Instance(world);
    // Held by a reference that turns empty when the object is destroyed, so it can be checked
    // after the frame, where a raw pointer would dangle.
    engine::Ref<Manager> second = world.CreateGameObject("Late")->AddComponent<Manager>();
    world.Step(0.1f);
    EXPECT_FALSE(second);
    EXPECT_EQ(Manager::Instance(world), first);

    // Destroys at once, without a frame in between, so the next request meets a recorded instance
    // that is already gone and has to make another.
    world.DestroyImmediate(first->GetGameObject());
    Manager* replacement = Manager::Instance(world);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}
