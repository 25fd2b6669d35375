/*
 * Checks which contact messages objects get, how often and in what order, by dropping or moving
 * bodies through small scenes. ContactRecorder components write down each message as text, and a
 * test steps the world and compares the whole list, so an extra, missing or misplaced message
 * fails. Solid contacts are covered first, then triggers, colliders on child objects and ignored
 * layers. The last test hides an object from inside its own trigger callback and checks that the
 * other side is not left with half a pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsTestScene.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace engine::testing;
using Events = std::vector<std::string>;

// The ground has to hear one enter and one exit for each way of ending the contact. What the ball
// hears depends on the way: switched off as a whole object, it gets no exit itself.
TEST(Contacts, CollisionBeginsOnceAndEndsOnceHoweverItEnds) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject* ball)> end;
        bool ballStillExists;
        Events ballHears;  // after the enter
    };
    const Case cases[] = {
        {"lifted away", [](World&, GameObject* b) { b->GetTransform()->SetPosition({0, 3, 0}); }, true, {"collision exit Ground"}},
        {"collider disabled", [](World&, GameObject* b) { b->GetComponent<SphereCollider>()->SetEnabled(false); },
         true, {"collision exit Ground"}},
        {"object deactivated", [](World&, GameObject* b) { b->SetActive(false); }, true, {}},
        {"object destroyed", [](World& w, GameObject* b) { w.Destroy(b); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* ground = MakeGround(world)->AddComponent<ContactRecorder>();
        // The ball's centre starts at 0.3 with a radius of 0.1, so it falls 0.2 m and lands at
        // about sqrt(2 * 9.81 * 0.2) = 1.98 m/s.
        GameObject* ball = MakeBall(world, "Ball", {0, 0.3f, 0}, 0.1f);
        auto* ballEars = ball->AddComponent<ContactRecorder>();
        world.StepFor(1.0f, Frame);
        // The ball lies on the ground for most of this second, yet the enter may come only once.
        ASSERT_EQ(ground->events, Events{"collision enter Ball"});
        ASSERT_EQ(ballEars->events, Events{"collision enter Ground"});

        const Collision& hit = ballEars->collisionEnters.front();
        EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
        // The ground has a collider but no body.
        EXPECT_EQ(hit.rigidbody, nullptr);
        ASSERT_FALSE(hit.contacts.empty());
        EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
        EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 2e-3f);
        EXPECT_GT(hit.relativeVelocity.y, 1.5f);  // the ground rises towards a ball falling at ~2 m/s
        // Each side gets the velocity from its own point of view, so the two have opposite signs.
        EXPECT_NEAR(ground->collisionEnters.front().relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
        EXPECT_EQ(ground->collisionEnters.front().rigidbody, ball->GetComponent<Rigidbody>());

        // Only the ball's list is emptied, so it then holds just what the ending caused; the
        // ground's keeps its enter for the comparison below.
        ballEars->events.clear();
        c.end(world, ball);
        world.StepFor(0.2f, Frame);
        EXPECT_EQ(ground->events, (Events{"collision enter Ball", "collision exit Ball"}));
        // Destroying the ball takes its recorder with it, so ballEars may no longer be read in
        // that case.
        if (c.ballStillExists) {
            EXPECT_EQ(ballEars->events, c.ballHears);
        }
    }
}

TEST(Contacts, TriggerReportsOverlapAndStopsNothing) {
    World world;
    auto* ground = MakeGround(world)->AddComponent<ContactRecorder>();
    // Half a metre high around y = 1, the zone spans 0.75 to 1.25. The ball starts above it at 2
    // and has to cross it completely before it lands, which fixes the order of its three messages.
    GameObject* zone = MakeBox(world, "Zone", {0, 1, 0}, {1, 0.5f, 1}, 0.0f, true);
    auto* zoneEars = zone->AddComponent<ContactRecorder>();
    GameObject* ball = MakeBall(world, "Ball", {0, 2, 0}, 0.1f);
    auto* ballEars = ball->AddComponent<ContactRecorder>();
    world.StepFor(1.5f, Frame);

    EXPECT_EQ(zoneEars->events, (Events{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(ballEars->events, (Events{"trigger enter Zone", "trigger exit Zone", "collision enter Ground"}));
    EXPECT_EQ(ground->events, Events{"collision enter Ball"});
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.1f, 2e-3f);  // fell through the zone onto the ground
}

TEST(Contacts, TurningIntoATriggerEndsTheCollisionAndBeginsAnOverlap) {
    World world;
    // The slab's top is at y = 0 and the ball's centre one radius above, so the two touch from the
    // start.
    GameObject* ground = MakeBox(world, "Slab", {0, -0.05f, 0}, {2, 0.1f, 2});
    auto* slabEars = ground->AddComponent<ContactRecorder>();
    GameObject* ball = MakeBall(world, "Ball", {0, 0.1f, 0}, 0.1f);
    world.StepFor(0.5f, Frame);
    EXPECT_EQ(slabEars->events, Events{"collision enter Ball"});

    // Changing the kind of collider during a contact has to close the old pair before opening the
    // new one. In 0.5 s of free fall the ball drops about 1.2 m and leaves the slab's 0.1 m again,
    // hence the trigger exit.
    ground->GetComponent<BoxCollider>()->SetIsTrigger(true);
    world.StepFor(0.5f, Frame);
    EXPECT_LT(ball->GetTransform()->Position().y, -0.5f);  // fell through
    EXPECT_EQ(slabEars->events,
              (Events{"collision enter Ball", "collision exit Ball", "trigger enter Ball", "trigger exit Ball"}));
}

TEST(Contacts, TriggerRidingAKinematicBodyFindsWhatItSweepsThrough) {
    struct Case {
        const char* name;
        bool onChild;
    };
    // On the child, the trigger and its body sit on different objects, which tells apart the name
    // the crate hears from the object that carries the recorder.
    const Case cases[] = {{"trigger on the body's object", false}, {"trigger on a child", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        MakeGround(world);
        GameObject* crate = MakeBox(world, "Crate", {0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
        auto* crateEars = crate->AddComponent<ContactRecorder>();
        GameObject* wand = world.CreateGameObject("Wand");
        wand->GetTransform()->SetPosition({-1, 0.1f, 0});
        auto* wandBody = wand->AddComponent<Rigidbody>();
        wandBody->SetIsKinematic(true);
        auto* wandEars = wand->AddComponent<ContactRecorder>();
        GameObject* tip = wand;
        if (c.onChild) {
            tip = world.CreateGameObject("Tip", wand->GetTransform());
        }
        auto* tipCollider = tip->AddComponent<SphereCollider>();
        tipCollider->SetRadius(0.05f);
        tipCollider->SetIsTrigger(true);
        world.StepFor(1.0f, Frame);  // the crate settles and sleeps
        // The crate has to be asleep before the sweep, so the test also covers a trigger meeting a
        // body that no longer moves.
        EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
        const Vector3 crateAt = crate->GetTransform()->Position();
        EXPECT_EQ(crateEars->events, Events{"collision enter Ground"});
        crateEars->events.clear();

        // Moves from x = -1 to 1 in steps of 0.02 m. Crate and sphere overlap between about -0.15
        // and 0.15, some 15 steps, so the trigger cannot jump over the crate.
        for (int i = 1; i <= 100; ++i) {
            wandBody->MovePosition({-1.0f + 0.02f * static_cast<float>(i), 0.1f, 0});
            world.Step(Frame);
        }
        EXPECT_EQ(tipCollider->AttachedRigidbody(), wandBody);
        const std::string tipName = tip->Name();
        // The crate hears the name of the object with the collider, Tip or Wand. The recorder on
        // the body's object hears the crate in both cases.
        EXPECT_EQ(crateEars->events, (Events{"trigger enter " + tipName, "trigger exit " + tipName}));
        EXPECT_EQ(wandEars->events, (Events{"trigger enter Crate", "trigger exit Crate"}));
        EXPECT_LT(Vector3::Distance(crate->GetTransform()->Position(), crateAt), 1e-3f);  // a trigger pushes nothing
    }
}

TEST(Contacts, ChildCollidersBelongToTheBodyAndReportToBothObjects) {
    World world;
    auto* ground = MakeGround(world)->AddComponent<ContactRecorder>();
    GameObject* body = world.CreateGameObject("Body");
    body->GetTransform()->SetPosition({0, 0.5f, 0});
    auto* rigidbody = body->AddComponent<Rigidbody>();
    auto* bodyEars = body->AddComponent<ContactRecorder>();
    GameObject* upper = MakeBox(world, "Upper", {0, 0.8f, 0}, {0.2f, 0.2f, 0.2f});
    // The box already has its collider when it becomes a child, so the body has to take it over on
    // the change of parent.
    upper->GetTransform()->SetParent(body->GetTransform());
    GameObject* foot = MakeBox(world, "Foot", {0, 0.4f, 0}, {0.2f, 0.2f, 0.2f});
    foot->GetTransform()->SetParent(body->GetTransform());
    auto* footEars = foot->AddComponent<ContactRecorder>();
    world.StepFor(1.0f, Frame);

    EXPECT_EQ(foot->GetComponent<BoxCollider>()->AttachedRigidbody(), rigidbody);
    EXPECT_EQ(upper->GetComponent<BoxCollider>()->AttachedRigidbody(), rigidbody);
    EXPECT_EQ(ground->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    // The foot touched down: the foot's and the body's components hear it, the upper part does not.
    EXPECT_EQ(footEars->events, Events{"collision enter Ground"});
    EXPECT_EQ(bodyEars->events, Events{"collision enter Ground"});
    ASSERT_EQ(ground->collisionEnters.size(), 1u);
    // The message names the part that touched as the collider, and the parent's body as the
    // rigidbody.
    EXPECT_EQ(ground->collisionEnters[0].collider, foot->GetComponent<BoxCollider>());
    EXPECT_EQ(ground->collisionEnters[0].rigidbody, rigidbody);
    EXPECT_NEAR(foot->GetTransform()->Position().y, 0.1f, 2e-3f);
    // Equal volumes: the centre of mass is halfway between the two parts.
    const float mid = (upper->GetTransform()->Position().y + foot->GetTransform()->Position().y) * 0.5f;
    EXPECT_NEAR(rigidbody->WorldCenterOfMass().y, mid, 1e-4f);
}

TEST(Contacts, IgnoredLayerPairsPassThroughEachOther) {
    struct Case {
        const char* name;
        bool ignore;
        bool lands;
    };
    const Case cases[] = {{"colliding layers", false, true}, {"ignored layers", true, false}};
    const int ballLayer = NameToLayer("Player");
    const int groundLayer = NameToLayer("Ground");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto* physics = world.GetOrAddSystem<PhysicsWorld>();
        GameObject* ground = MakeGround(world);
        ground->SetLayer(groundLayer);
        auto* groundEars = ground->AddComponent<ContactRecorder>();
        GameObject* ball = MakeBall(world, "Ball", {0, 0.3f, 0}, 0.1f);
        ball->SetLayer(ballLayer);
        physics->IgnoreLayerCollision(ballLayer, groundLayer, c.ignore);
        // Asked with the layers swapped, because the setting belongs to the pair and not to an
        // order.
        EXPECT_EQ(physics->GetIgnoreLayerCollision(groundLayer, ballLayer), c.ignore);
        world.StepFor(0.6f, Frame);
        // In 0.6 s a ball that is not stopped falls about 1.77 m, from 0.3 to roughly -1.5, so the
        // sign of its height tells landing from passing through.
        EXPECT_EQ(ball->GetTransform()->Position().y > 0.0f, c.lands);
        EXPECT_EQ(groundEars->events.size(), c.lands ? 1u : 0u);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using namespace engine::testing;
using Events = std::vector<std::string>;

// A control that goes away the moment it is touched, as a menu page hides behind the press.
class HidesWhenTouched final : public Component {
public:
    // Runs while the messages of the step are still being delivered, so the pair can end before
    // the other object has heard that it began.
    void OnTriggerEnter(Collider*) override { GetGameObject()->SetActive(false); }
};

// The finger may hear the enter and the exit, or neither, but never one without the other,
// whichever object was made first.
TEST(Contacts, AnEndedPairIsHeardWholeOrNotAtAllByTheSideThatStays) {
    struct Case {
        const char* name;
        bool fingerFirst;  // which object was made first decides the pair's order inside Bullet
    };
    const Case cases[] = {{"finger made first", true}, {"control made first", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* finger = nullptr;
        // A lambda, so that the same finger can be made before or after the control.
        const auto makeFinger = [&] {
            finger = world.CreateGameObject("Finger");
            finger->GetTransform()->SetPosition({0, 1, -0.1f});
            finger->AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* tip = finger->AddComponent<SphereCollider>();
            tip->SetRadius(0.012f);
            tip->SetIsTrigger(true);
        };
        if (c.fingerFirst) makeFinger();
        GameObject* control = MakeBox(world, "Control", {0, 1, 0}, {0.1f, 0.05f, 0.02f}, 0.0f, true);
        control->AddComponent<HidesWhenTouched>();
        if (!c.fingerFirst) makeFinger();
        // Added once both objects exist, so it does not affect which of them was made first.
        auto* fingerEars = finger->AddComponent<ContactRecorder>();
        world.StepFor(0.2f, Frame);
        // The finger moves from z = -0.1 to 0 in steps of 0.01. The control's front is at -0.01
        // and the tip's radius is 0.012, so they first overlap at step 8, where z = -0.02. The
        // steps left give a late exit time to arrive.
        for (int i = 1; i <= 10; ++i) {
            finger->GetTransform()->SetPosition({0, 1, -0.1f + 0.01f * static_cast<float>(i)});
            world.Step(Frame);
        }
        EXPECT_FALSE(control->ActiveSelf()) << "touched";
        const auto enters = std::count(fingerEars->events.begin(), fingerEars->events.end(), "trigger enter Control");
        const auto exits = std::count(fingerEars->events.begin(), fingerEars->events.end(), "trigger exit Control");
        EXPECT_EQ(enters, exits) << "each enter the finger hears has its exit, after it";
        // Equal counts do not show the order, so a list that is not empty also has to begin with
        // the enter.
        if (!fingerEars->events.empty()) {
            EXPECT_EQ(fingerEars->events.front(), "trigger enter Control");
        }
    }
}

}  // namespace
}  // namespace engine
