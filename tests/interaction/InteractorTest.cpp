/*
 * Drives a hand's Interactor against box interactables in an InteractionWorld and checks when
 * grabs start and end, which candidate wins, how a second hand takes over and what is logged. Most
 * tests run the same course: place a box, step the world once, Touch it with a hand so that it
 * becomes a candidate, then feed Grip values and read both the Interactor and the box. Recorder
 * boxes keep the order of notifications. Candidate counting is tested twice, once by calling the
 * trigger callbacks directly and once through real contacts. Each test builds its own world; the
 * debug log switch is outside it and has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InteractionWorld.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/MeshRenderer.h"

using namespace tower;
using tower::testing::Frame;
using tower::testing::InteractionWorld;

namespace {

/// Records the notifications an interactable receives, in order.
class Recorder : public Interactable {
public:
    // Nothing clears this list, so a count or comparison covers the whole life of the box, not
    // just the latest step.
    std::vector<std::string> calls;
    // Each override notes its name before calling the base, so a notification that the base sets
    // off in turn is listed after the one that caused it. The base call has to stay: the tests
    // also check the normal effects of these notifications. Hover-enter is not recorded, so
    // expected lists never contain it.
    void OnSelectEnter(Interactor* i) override { calls.push_back("select-enter"); Interactable::OnSelectEnter(i); }
    void OnSelectExit(Interactor* i) override { calls.push_back("select-exit"); Interactable::OnSelectExit(i); }
    void OnHoverExit(Interactor* i) override { calls.push_back("hover-exit"); Interactable::OnHoverExit(i); }
    void GrabBegin(Interactor* i) override { calls.push_back("grab-begin"); Interactable::GrabBegin(i); }
    void GrabEnd() override { calls.push_back("grab-end"); Interactable::GrabEnd(); }
};

// Counts exact matches of the whole string. The cast turns the signed difference type of
// std::count into the int that the expectations compare with.
int CountOf(const std::vector<std::string>& calls, const std::string& what) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
}

}  // namespace

// A grab starts at a higher grip than the one that ends it, so values between the two change
// nothing. In the first case 0.5 does not grab, 0.6 grabs, 0.5 keeps holding, 0.3 releases and the
// last 0.5 is too weak to grab again: one grab, one release.
TEST(Interactor, GripHysteresis) {
    struct Case {
        const char* name;
        std::vector<float> grips;
        int grabs;
        int releases;
    };
    // The third and fourth cases pin both limits from two sides. 0.54 does not grab but 0.55 does,
    // and 0.36 still holds but 0.35 releases, so reaching a threshold exactly already counts.
    const Case cases[] = {
        {"dither between the thresholds", {0.5f, 0.6f, 0.5f, 0.3f, 0.5f}, 1, 1},
        {"jump from 0.2 to 1 and back to 0", {0.2f, 1.0f, 0.0f}, 1, 1},
        {"exactly at the thresholds", {0.55f, 0.36f, 0.35f}, 1, 1},
        {"never past grabBegin", {0.54f, 0.1f, 0.54f}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so neither the grip state nor the recorded calls of one case
        // reach the next.
        InteractionWorld w;
        auto* box = w.MakeBox<Recorder>("box", InteractionWorld::Beside(w.right));
        w.world.Step(Frame);
        w.Touch(w.right, box);
        for (const float grip : c.grips) w.Grip(w.right, grip);
        EXPECT_EQ(CountOf(box->calls, "select-enter"), c.grabs);
        EXPECT_EQ(CountOf(box->calls, "select-exit"), c.releases);
    }
}

// Follows one grab from hover to release and checks the hand and the box at each stage, since both
// keep a reference to the other that must be set and cleared.
TEST(Interactor, GrabAndReleaseDriveTheInteractableInOrderAndVibrate) {
    InteractionWorld w;
    auto* box = w.MakeBox<Recorder>("box", InteractionWorld::Beside(w.right));
    // Gives the hand something visible, so that hiding during the hold and showing again
    // afterwards can be observed.
    auto* handRenderer = w.right->GetGameObject()->AddComponent<engine::MeshRenderer>();
    w.world.Step(Frame);
    w.Touch(w.right, box);
    EXPECT_TRUE(box->isHovered);
    EXPECT_EQ(w.right->hoveredObject(), box);

    w.Grip(w.right, 0.8f);
    EXPECT_EQ(w.right->interactedObject(), box);
    EXPECT_EQ(box->interactedBy(), w.right);
    EXPECT_TRUE(box->isSelected);
    EXPECT_FALSE(w.right->VolumeEnabled());
    EXPECT_TRUE(w.right->Candidates().empty()) << "disabling the volumes forgets the candidates";
    EXPECT_FALSE(handRenderer->Enabled()) << "the hand hides while holding";
    // The grab starts a vibration on the holding hand; the release is checked below by the
    // amplitude going back to zero.
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Right).frequency, 0.05f);
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Right).amplitude, 0.2f);

    w.Grip(w.right, 0.1f);
    // The selection lies inside the grab: grab-begin comes before select-enter, and select-exit
    // before grab-end. As the whole list is compared, it also shows that forgetting the candidates
    // when the volumes go off sends the box no hover-exit.
    EXPECT_EQ(box->calls, (std::vector<std::string>{"grab-begin", "select-enter", "select-exit", "grab-end"}));
    EXPECT_EQ(w.right->interactedObject(), nullptr);
    EXPECT_FALSE(box->isSelected);
    EXPECT_TRUE(w.right->VolumeEnabled());
    EXPECT_TRUE(handRenderer->Enabled());
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Right).amplitude, 0.0f);
}

// The far box is 0.3 from the hand and the other two are 0.2 away on opposite sides, so distance
// decides first and the order of touching decides between equals.
TEST(Interactor, ClosestCandidateWinsAndTiesKeepTheFirst) {
    InteractionWorld w;
    const engine::Vector3 hand = w.right->GetTransform()->Position();
    auto* far = w.MakeBox<Recorder>("far", hand + engine::Vector3{0.3f, 0, 0});
    auto* tieA = w.MakeBox<Recorder>("tieA", hand + engine::Vector3{0, 0, 0.2f});
    auto* tieB = w.MakeBox<Recorder>("tieB", hand + engine::Vector3{0, 0, -0.2f});
    w.world.Step(Frame);
    // Touched first and alone, the far box is the closest. It then has to lose to tieA, which
    // shows that being first helps only on equal distance.
    w.Touch(w.right, far);
    EXPECT_EQ(w.right->GetClosestInteractable(), far);
    w.Touch(w.right, tieA);
    w.Touch(w.right, tieB);
    EXPECT_EQ(w.right->GetClosestInteractable(), tieA);
    EXPECT_EQ(w.right->hoveredObject(), tieA);
}

// Every exit of a candidate is a hover-exit; it stays a candidate until its last overlap ends.
TEST(Interactor, ACandidateInTwoVolumesNeedsTwoExitsToLeave) {
    InteractionWorld w;
    auto* box = w.MakeBox<Recorder>("box", InteractionWorld::Beside(w.right));
    w.world.Step(Frame);
    auto* collider = box->GetComponent<engine::Collider>();
    // Calling the callback twice with one collider stands for two grab volumes overlapping the
    // same box, without needing physics contacts.
    w.right->OnTriggerEnter(collider);
    w.right->OnTriggerEnter(collider);
    ASSERT_EQ(w.right->Candidates().size(), 1u);
    // The second member of a candidate entry counts its open overlaps. A repeated enter raises it
    // from 1 to 2 instead of adding a second entry.
    EXPECT_EQ(w.right->Candidates().front().second, 2);
    w.right->OnTriggerExit(collider);
    ASSERT_EQ(w.right->Candidates().size(), 1u);
    EXPECT_EQ(w.right->Candidates().front().second, 1);
    EXPECT_EQ(w.right->GetClosestInteractable(), box);
    w.right->OnTriggerExit(collider);
    EXPECT_TRUE(w.right->Candidates().empty());
    EXPECT_EQ(w.right->GetClosestInteractable(), nullptr);
    EXPECT_EQ(CountOf(box->calls, "hover-exit"), 2);
    // One exit more than there were enters: the box has already left the list, so this must be
    // ignored.
    w.right->OnTriggerExit(collider);
    EXPECT_EQ(CountOf(box->calls, "hover-exit"), 2) << "no hover-exit for a non-candidate";
}

TEST(Interactor, RealContactsThroughTwoVolumesAndASqueezeWithNothingInReach) {
    InteractionWorld w;
    engine::GameObject* hand = w.right->GetGameObject();
    std::vector<engine::Collider*> volumes;
    // Two trigger spheres of radius 0.1, set 0.05 to either side of the hand, both contain the
    // hand's centre. A box put at the hand's position therefore overlaps both.
    for (const float x : {-0.05f, 0.05f}) {
        engine::GameObject* child = w.world.CreateGameObject("volume", hand->GetTransform());
        child->GetTransform()->SetLocalPosition({x, 0, 0});
        auto* sphere = child->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.1f);
        sphere->SetIsTrigger(true);
        volumes.push_back(sphere);
    }
    // The hand's own sphere would add a third overlap and spoil the expected count of 2.
    hand->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    w.right->m_grabVolumes = volumes;
    // Starts far from the hand, so no volume touches it while the first squeeze happens.
    auto* box = w.MakeBox<Recorder>("box", {5, 5, 5});
    w.world.Step(Frame);

    // Nothing in reach: the squeeze turns the volumes off, and a box arriving is not collected.
    w.Grip(w.right, 1.0f);
    EXPECT_FALSE(w.right->VolumeEnabled());
    box->GetTransform()->SetPosition(hand->GetTransform()->Position());
    // Gives physics several frames to report a contact, so that an empty list means the volumes
    // are off and not that the check came too early.
    for (int i = 0; i < 3; ++i) w.world.Step(Frame);
    EXPECT_TRUE(w.right->Candidates().empty());

    // The grip opens: both volumes see the box.
    w.Grip(w.right, 0.0f);
    for (int i = 0; i < 3; ++i) w.world.Step(Frame);
    ASSERT_EQ(w.right->Candidates().size(), 1u);
    // One entry with count 2: each volume reported the same box once.
    EXPECT_EQ(w.right->Candidates().front().second, 2);

    box->GetTransform()->SetPosition({5, 5, 5});
    for (int i = 0; i < 3; ++i) w.world.Step(Frame);
    EXPECT_TRUE(w.right->Candidates().empty());
    // Leaving both volumes sends one hover-exit for each, although the box drops out of the
    // candidate list only once.
    EXPECT_EQ(CountOf(box->calls, "hover-exit"), 2);
}

// The left hand grabs a box that the right hand still holds. The box changes owner, and both hands
// must agree on who has it.
TEST(Interactor, OffHandTakesOverWithoutSelectExit) {
    InteractionWorld w;
    auto* box = w.MakeBox<Recorder>("box", {0, 1, 0});
    auto* rightRenderer = w.right->GetGameObject()->AddComponent<engine::MeshRenderer>();
    w.world.Step(Frame);
    w.Touch(w.right, box);
    w.Grip(w.right, 1.0f);
    ASSERT_EQ(w.right->interactedObject(), box);
    EXPECT_FALSE(rightRenderer->Enabled());

    w.Touch(w.left, box);
    w.Grip(w.left, 1.0f);
    // The takeover ends the first grab and starts a second, but skips select-exit between them.
    // Listeners that count on select-enter and select-exit in pairs will see two enters in a row
    // here.
    EXPECT_EQ(box->calls, (std::vector<std::string>{"grab-begin", "select-enter", "grab-end", "grab-begin", "select-enter"}));
    EXPECT_EQ(w.left->interactedObject(), box);
    EXPECT_EQ(box->interactedBy(), w.left);
    EXPECT_EQ(w.right->interactedObject(), nullptr);
    EXPECT_TRUE(rightRenderer->Enabled());
    EXPECT_FALSE(w.right->VolumeEnabled()) << "the robbed hand keeps its volumes off until its grip opens";
    w.Grip(w.right, 0.0f);
    EXPECT_TRUE(w.right->VolumeEnabled());
    // Checked after the right grip has opened too: the hand that lost the box must not release it
    // while the left hand holds it.
    EXPECT_EQ(CountOf(box->calls, "select-exit"), 0);
}

TEST(Interactor, ActivateReachesTheHeldObjectOnly) {
    InteractionWorld w;
    auto* box = w.MakeBox<Recorder>("box", InteractionWorld::Beside(w.right));
    int activated = 0;
    int deactivated = 0;
    box->m_OnActivate.Add([&](Interactor*) { ++activated; });
    box->m_OnDeactivate.Add([&](Interactor*) { ++deactivated; });
    w.world.Step(Frame);
    // A full press and release with empty hands comes first. The button is up again before the
    // grab, so the later press is a new one.
    w.script->SetButton(xr::Hand::Right, xr::Button::One, true);
    w.world.Step(Frame);
    w.world.Step(Frame);
    EXPECT_EQ(activated, 0) << "nothing held";
    w.script->SetButton(xr::Hand::Right, xr::Button::One, false);
    w.world.Step(Frame);
    w.world.Step(Frame);
    w.Touch(w.right, box);
    w.Grip(w.right, 1.0f);
    w.script->SetButton(xr::Hand::Right, xr::Button::One, true);
    w.world.Step(Frame);
    w.world.Step(Frame);
    w.script->SetButton(xr::Hand::Right, xr::Button::One, false);
    w.world.Step(Frame);
    w.world.Step(Frame);
    // Totals for the whole test: the press and release made with nothing held added nothing to
    // either counter.
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 1);
}

TEST(Interactable, WithoutAnyColliderItIsUnusableAndSaysWhy) {
    engine::World world;
    // Opened before the component is added, so a line written while it is being added is caught as
    // well.
    engine::LogCapture log;
    auto* bare = world.CreateGameObject("bare")->AddComponent<Interactable>();
    EXPECT_FALSE(bare->IsUsable());
    EXPECT_TRUE(log.Contains("Grabbables cannot have zero grab points and no collider -- please add a grab point or collider."));
}

TEST(Interactable, HighlightSetsTheEmissionOfEveryRenderer) {
    InteractionWorld w;
    auto* box = w.MakeBox<Interactable>("box", {0, 1, 0});
    auto* renderer = box->GetGameObject()->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box);
    w.world.Step(Frame);
    box->Highlight(true);
    EXPECT_EQ(renderer->GetMaterial()->EmissionColor(), box->highlightColor);
    // Turning the highlight off is expected to leave black emission.
    box->Highlight(false);
    EXPECT_EQ(renderer->GetMaterial()->EmissionColor(), engine::Color::black());
}

// A hand brushing past things touches them every few frames: those lines are debug lines, written
// only when debug logging is on.
TEST(Interactor, TouchesAndGrabsAreLoggedAtDebugLevelOnly) {
    // Runs the same touches and grabs with debug logging off and on, so that each expectation
    // proves both the silence and the line.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug on" : "debug off");
        engine::SetDebugLogEnabled(debug);
        engine::LogCapture log;
        InteractionWorld w;
        auto* box = w.MakeBox<Recorder>("box", InteractionWorld::Beside(w.right));
        w.world.Step(Frame);
        w.Touch(w.right, box);
        w.right->OnTriggerExit(box->GetComponent<engine::Collider>());
        EXPECT_EQ(log.Count("Interactable:box"), debug ? 2 : 0) << "trigger enter and exit";
        // The exit above removed the box from the candidates; without a second touch the grip
        // would have nothing to grab.
        w.Touch(w.right, box);
        w.Grip(w.right, 0.8f);
        w.Grip(w.right, 0.1f);
        // Comparing with the flag itself demands the text when debugging is on and its absence
        // when it is off.
        EXPECT_EQ(log.Contains("closestInteractable:box"), debug);
        EXPECT_EQ(log.Contains("OnHoverEnter"), debug);
        EXPECT_EQ(log.Contains("OnSelectEnter"), debug);
    }
    // The switch is not tied to a world and outlives this test, so it is turned off for tests that
    // run later in the same process.
    engine::SetDebugLogEnabled(false);
}
