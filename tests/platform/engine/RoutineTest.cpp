/*
 * Checks when delayed and repeated callbacks run, what stops them, and how systems behave when the
 * list of systems grows during a pass. Each test steps a fresh world by hand with chosen frame
 * times, so time moves only as far as the test says. Counters changed by the callbacks are
 * compared between steps.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/World.h"

using namespace engine;

namespace {
class Owner : public Component {};
}  // namespace

TEST(Routines, AfterFiresOnceWhenItsTimeHasPassed) {
    World world;
    Owner* owner = world.CreateGameObject("o")->AddComponent<Owner>();
    int fired = 0;
    owner->After(0.5f, [&] { ++fired; });
    world.StepFor(0.4f, 0.1f);
    EXPECT_EQ(fired, 0);
    // Brings the total to 0.7, clear of the 0.5 limit, so the rounding of summed 0.1 steps cannot
    // decide the result.
    world.StepFor(0.3f, 0.1f);
    EXPECT_EQ(fired, 1);
    world.StepFor(1.0f, 0.1f);
    EXPECT_EQ(fired, 1);
}

TEST(Routines, TimeScaleZeroStopsGameTimeButNotRealTime) {
    World world;
    Owner* owner = world.CreateGameObject("o")->AddComponent<Owner>();
    int game = 0, real = 0, fixed = 0;
    owner->After(0.2f, [&] { ++game; });
    owner->AfterRealTime(0.2f, [&] { ++real; });
    struct Counter : Component {
        int* n = nullptr;
        void FixedUpdate() override { ++*n; }
    };
    world.CreateGameObject("c")->AddComponent<Counter>()->n = &fixed;
    // Zero scale holds back fixed steps as well as game time, so Counter stays at 0 through a
    // whole real second.
    world.GetTime().timeScale = 0.0f;
    world.StepFor(1.0f, 0.1f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(fixed, 0);
    world.GetTime().timeScale = 1.0f;
    world.StepFor(0.3f, 0.1f);
    EXPECT_EQ(game, 1);
}

TEST(Routines, StopWithTheirOwnerAndOnCancel) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    Owner* owner = o->AddComponent<Owner>();
    int every = 0, when = 0, after = 0, cancelled = 0;
    bool ready = false;
    owner->EveryFrame([&] { ++every; });
    owner->When([&] { return ready; }, [&] { ++when; });
    // Tied to the object through the world, not to a component; the two seconds stepped after the
    // destruction would be enough for it to fire if it were still alive.
    world.After(o, 1.0f, [&] { ++after; });
    const RoutineHandle handle = owner->After(0.1f, [&] { ++cancelled; });
    handle.Cancel();

    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(every, 2);
    ready = true;
    world.Step(0.1f);
    world.Step(0.1f);
    // ready stays true for both steps, so a count of 1 shows that the routine ends after its first
    // run.
    EXPECT_EQ(when, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(handle.Active());

    world.Destroy(o);
    world.Step(0.1f);
    // Sampled only after a further step, because Destroy takes effect at the end of a frame and
    // the routine may still run in that one.
    const int everyAtDestroy = every;
    world.StepFor(2.0f, 0.1f);
    EXPECT_EQ(every, everyAtDestroy);
    EXPECT_EQ(after, 0);
}

TEST(Routines, FixedStepRoutineRunsAfterThePhysicsStep) {
    World world;
    struct Physics : WorldSystem {
        int steps = 0;
        void FixedStep(World&, float) override { ++steps; }
    };
    auto* physics = world.AddSystem<Physics>();
    // Starts at -1 so that "never ran" differs from 0, which would mean the routine ran ahead of
    // the physics step.
    int seenSteps = -1;
    world.AfterFixedStep(nullptr, [&] { seenSteps = physics->steps; });
    // Half a fixed step of 0.02; the second call completes it.
    world.Step(0.01f);
    EXPECT_EQ(seenSteps, -1) << "no fixed step yet";
    world.Step(0.01f);
    EXPECT_EQ(seenSteps, 1);
}

namespace {

// A callback run from a system's dispatch may make another system on first use.
struct Dispatcher : engine::WorldSystem {
    int made = 0;
    int dispatched = 0;
    // Defined further down because its body needs Made and Extra to be declared.
    void Dispatch(engine::World& world) override;
};
struct Made : engine::WorldSystem {
    int dispatched = 0;
    void Dispatch(engine::World&) override { ++dispatched; }
};
// Each N is a type of its own, so each instantiation counts as a separate system.
template <int N>
struct Extra : engine::WorldSystem {};

void Dispatcher::Dispatch(engine::World& world) {
    ++dispatched;
    // The post-increment lets only the first dispatch through; later passes just count.
    if (made++ > 0) return;
    // Enough new systems that the list must grow, moving the ones being walked.
    world.GetOrAddSystem<Made>();
    world.AddSystem<Extra<1>>();
    world.AddSystem<Extra<2>>();
    world.AddSystem<Extra<3>>();
    world.AddSystem<Extra<4>>();
    world.AddSystem<Extra<5>>();
}

TEST(Systems, ASystemMadeDuringAPassJoinsFromTheNextPass) {
    engine::World world;
    auto* dispatcher = world.AddSystem<Dispatcher>();
    auto* after = world.AddSystem<Extra<0>>();  // walked after the dispatcher in the same pass
    world.Step(0.01f);
    // The same pointer is still found after the list has grown, so systems keep their address.
    EXPECT_EQ(world.GetSystem<Extra<0>>(), after);
    Made* made = world.GetSystem<Made>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->dispatched, 0);
    world.Step(0.01f);
    // One dispatch, from the second step alone: the pass that made it did not reach it.
    EXPECT_EQ(made->dispatched, 1);
    EXPECT_EQ(dispatcher->dispatched, 2);
}

}  // namespace
