/*
 * Exercises object pools through the manager: popping builds a pool on first use and hands out
 * instances, pushing returns an object to the pool found from its name, and reset, clear and scene
 * changes act on whole pools. Each pool is a stack, so the order of making and pushing decides
 * which instance comes out next, and many checks rely on the numbered names to show it. Counting
 * the marker component in the world shows whether instances were really built or destroyed, apart
 * from what the pool itself reports.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/ResourceManagement/PoolManager.h"
#include "framework/Telvar.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

using TelvarEngine::Telvar;
using TelvarEngine::ResourceManagement::ObjectPooler;
using TelvarEngine::ResourceManagement::PoolManager;
using TelvarEngine::ResourceManagement::Space;

namespace {

/// Counts the instances its template made, so a test sees copies being built.
struct Shell final : engine::Component {};

// Registers the template before looking it up, so the handle in `bullet` is ready for every pop.
// The tag and marker component are put on each root the template builds.
struct PoolWorld {
    engine::World world;
    engine::Template bullet;

    PoolWorld() {
        world.Templates().Register("Bullet", [](engine::GameObject& root) {
            root.AddComponent<Shell>();
            root.SetTag("Projectile");
        });
        bullet = world.Templates().Find("Bullet");
    }

    // The argument includes inactive objects; without it the instances waiting in a pool would be
    // missed.
    int Shells() const { return static_cast<int>(world.FindObjectsOfType<Shell>(true).size()); }
};

// Skips references that no longer point to an object. Being a set, the result says nothing about
// order, and equal names would collapse into one.
std::set<std::string> Names(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    std::set<std::string> names;
    for (const auto& o : objects) {
        if (o) names.insert(o->Name());
    }
    return names;
}

}  // namespace

TEST(PoolManager, ElevenPopsFromANewPoolMakeElevenNamedInstancesUnderTheHolder) {
    PoolWorld p;
    std::vector<engine::GameObject*> popped;
    // The first pop creates the pool with ten instances, the next nine empty it, and the eleventh
    // has to build one more.
    for (int i = 0; i < 11; ++i) popped.push_back(PoolManager::Pop(p.world, p.bullet));

    ObjectPooler* pool = PoolManager::Instance(p.world)->GetPool("Bullet");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->AllObjects().size(), 11u);
    EXPECT_EQ(pool->AvailableCount(), 0);
    EXPECT_EQ(p.Shells(), 11);
    std::set<std::string> expected;
    for (int i = 1; i <= 11; ++i) expected.insert("Bullet_[" + std::to_string(i) + "]");
    EXPECT_EQ(Names(pool->AllObjects()), expected);
    // The ten made at once come off the stack last-made first; the eleventh is made on demand.
    EXPECT_EQ(popped.front()->Name(), "Bullet_[10]");
    EXPECT_EQ(popped[9]->Name(), "Bullet_[1]");
    EXPECT_EQ(popped.back()->Name(), "Bullet_[11]");
    for (engine::GameObject* o : popped) {
        EXPECT_TRUE(o->ActiveSelf());
        EXPECT_EQ(o->GetTransform()->Parent()->GetGameObject()->Name(), "Bullet Pool");
    }
}

TEST(PoolManager, PopPlacesTheInstanceInWorldOrLocalSpace) {
    PoolWorld p;
    const engine::Quaternion turn = engine::Quaternion::Euler({0, 90, 0});
    PoolManager::Pop(p.world, p.bullet);  // makes the pool
    ObjectPooler* pool = PoolManager::Instance(p.world)->GetPool("Bullet");
    // The holder is moved away from the origin so that the two spaces give different results. With
    // the holder at x = 10, the position {1, 2, 3} stays as it is in world space but lands at {11,
    // 2, 3} when taken relative to the holder.
    pool->Holder()->SetPosition({10, 0, 0});

    engine::GameObject* inWorld = PoolManager::Pop(p.world, p.bullet, {1, 2, 3}, turn, Space::World);
    EXPECT_LT(engine::Vector3::Distance(inWorld->GetTransform()->Position(), {1, 2, 3}), 1e-4f);
    engine::GameObject* local = PoolManager::Pop(p.world, p.bullet, {1, 2, 3}, turn, Space::Self);
    EXPECT_LT(engine::Vector3::Distance(local->GetTransform()->Position(), {11, 2, 3}), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(local->GetTransform()->LocalRotation(), turn), 1e-2f);

    int initialised = 0;
    // The callback gets the instance while it is still inactive, so values set there are in place
    // before the object is switched on.
    PoolManager::Pop(p.world, p.bullet, [&](engine::GameObject& o) {
        ++initialised;
        EXPECT_FALSE(o.ActiveSelf());  // set up before it wakes
    });
    EXPECT_EQ(initialised, 1);
}

TEST(PoolManager, PushGoesToThePoolOfTheBaseName) {
    struct Case {
        const char* name;
        const char* objectName;
        const char* pool;
    };
    // The pool name is the part before the last underscore, so "Big_Rock_[12]" gives "Big_Rock". A
    // name without an underscore is used whole, which keeps the brackets of "Shot[2]".
    const Case cases[] = {
        {"ordinal stripped", "Bullet_[3]", "Bullet"},
        {"only the last underscore counts", "Big_Rock_[12]", "Big_Rock"},
        {"no ordinal: the whole name", "Bullet", "Bullet"},
        {"brackets without underscore", "Shot[2]", "Shot[2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        for (const char* poolName : {"Bullet", "Big_Rock", "Shot[2]"}) {
            // The pools start with zero instances, so their empty templates are not needed and the
            // pushed object is the single one available.
            PoolManager::Instance(world)->CreatePool(
                poolName, std::make_unique<ObjectPooler>(world, poolName, engine::Template{poolName, {}}, 0));
        }
        engine::GameObject* object = world.CreateGameObject(c.objectName);
        PoolManager::Push(world, object);
        ObjectPooler* pool = PoolManager::Instance(world)->GetPool(c.pool);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->AvailableCount(), 1);
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(pool->Pop(), object);
        EXPECT_TRUE(object->ActiveSelf());
        // Still the three pools made above: the push found an existing one and did not register a
        // fourth.
        EXPECT_EQ(PoolManager::Instance(world)->PoolCount(), 3);
    }
}

TEST(PoolManager, PushingAnUnpooledObjectMakesItsPoolOfTenCopiesAndMakesItAvailable) {
    engine::World world;
    engine::GameObject* enemy = world.CreateGameObject("Enemy");
    enemy->SetTag("Foe");
    engine::GameObject* gun = world.CreateGameObject("Gun", enemy->GetTransform());
    gun->GetTransform()->SetLocalPosition({0, 1, 0});
    // With no pool named "Enemy", the pushed object itself serves as the model. Ten copies are
    // made, then the original is put on the stack.
    PoolManager::Push(world, enemy);
    PoolManager::Push(world, nullptr);  // nothing

    ObjectPooler* pool = PoolManager::Instance(world)->GetPool("Enemy");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->AllObjects().size(), 10u);
    // Ten copies plus the original. The original can be popped but is not in the list of objects
    // the pool made, hence 11 here against 10 above.
    EXPECT_EQ(pool->AvailableCount(), 11);
    // The copies must carry the whole object: its tag, its child and the child's local position.
    for (const auto& copy : pool->AllObjects()) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Tag(), "Foe");
        const engine::Transform* copiedGun = copy->GetTransform()->Find("Gun");
        ASSERT_NE(copiedGun, nullptr);
        EXPECT_EQ(copiedGun->LocalPosition(), (engine::Vector3{0, 1, 0}));
    }
    EXPECT_EQ(Names(pool->AllObjects()).count("Enemy_[10]"), 1u);
    // The original went on after its copies, so it is on top and comes out first.
    EXPECT_EQ(pool->Pop(), enemy);
}

TEST(PoolManager, ResetMakesEverythingAvailableWhileClearDestroysAndKeepsThePoolRegistered) {
    PoolWorld p;
    // Two more than the ten made at once, so the pool also holds instances built on demand.
    for (int i = 0; i < 12; ++i) PoolManager::Pop(p.world, p.bullet);
    ObjectPooler* pool = PoolManager::Instance(p.world)->GetPool("Bullet");

    PoolManager::ResetAllPools(p.world);
    // The frame gives any pending destruction time to happen; the count of 12 then proves that a
    // reset destroys nothing.
    p.world.Step(0.02f);
    EXPECT_EQ(p.Shells(), 12);
    EXPECT_EQ(pool->AvailableCount(), 12);
    for (const auto& o : pool->AllObjects()) EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(pool->Pop()->Name(), "Bullet_[12]");  // the last created is on top

    // One instance was popped just above, leaving 11 available. The reset takes it back without a
    // push and does not list the other eleven twice.
    PoolManager::ResetPoolWithTag(p.world, "Bullet");
    EXPECT_EQ(pool->AvailableCount(), 12);

    PoolManager::ClearAllPools(p.world);
    // The destroyed instances are counted after a frame, once they have left the world.
    p.world.Step(0.02f);
    EXPECT_EQ(p.Shells(), 0);
    EXPECT_EQ(pool->AvailableCount(), 0);
    EXPECT_TRUE(pool->AllObjects().empty());
    EXPECT_EQ(PoolManager::Instance(p.world)->GetPool("Bullet"), pool);
    // A cleared pool starts numbering at 1 again but does not rebuild its batch of ten: this pop
    // makes a single instance, as the next check shows.
    EXPECT_EQ(PoolManager::Pop(p.world, p.bullet)->Name(), "Bullet_[1]");
    EXPECT_EQ(p.Shells(), 1);
}

TEST(PoolManager, CreatingATakenNameClearsAndKeepsTheRegisteredPool) {
    PoolWorld p;
    PoolManager::Pop(p.world, p.bullet);
    PoolManager* manager = PoolManager::Instance(p.world);
    ObjectPooler* registered = manager->GetPool("Bullet");
    // The new pooler arrives with three copies of its own. The registered pool wins and is
    // emptied, and the newcomer's copies go too, so the shell count ends at 0 and not 3.
    manager->CreatePool("Bullet", std::make_unique<ObjectPooler>(p.world, "Bullet", p.bullet, 3));
    p.world.Step(0.02f);
    EXPECT_EQ(manager->GetPool("Bullet"), registered);
    EXPECT_TRUE(registered->AllObjects().empty());
    EXPECT_EQ(p.Shells(), 0);
}

TEST(PoolManager, AMissingPoolIsReportedAndYieldsNone) {
    engine::World world;
    engine::LogCapture log;
    EXPECT_EQ(PoolManager::Instance(world)->GetPool("Ghost"), nullptr);
    PoolManager::ResetPoolWithTag(world, "Ghost");
    // One report from the lookup and one from the reset. The message ends with a space, which is
    // part of the text being matched.
    EXPECT_EQ(log.Count("There is no pool for the GameObject Ghost "), 2);
    EXPECT_EQ(PoolManager::Pop(world, "NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.Contains("PoolManager::Pop(): no template named NoSuchTemplate"));
}

TEST(PoolManager, AFrameworkSceneChangeClearsEveryPool) {
    PoolWorld p;
    p.world.Scenes().Register("Next", [](engine::World&) {});
    for (int i = 0; i < 3; ++i) PoolManager::Pop(p.world, p.bullet);
    // Even with a delay of zero the load needs frames to run, which the steps below provide.
    Telvar::LoadLevelAfterDelay(p.world, "Next", 0.0f);
    p.world.StepFor(0.5f, 0.1f);
    EXPECT_EQ(p.Shells(), 0);
    ObjectPooler* pool = PoolManager::Instance(p.world)->GetPool("Bullet");
    // The manager and its pool entry outlive the scene; just the instances are gone.
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->AllObjects().empty());
    // The holder went with the scene; the pool makes a new one.
    engine::GameObject* again = PoolManager::Pop(p.world, p.bullet);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTransform()->Parent()->GetGameObject()->Name(), "Bullet Pool");
}
