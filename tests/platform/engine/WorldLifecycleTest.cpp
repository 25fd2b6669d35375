/*
 * Checks the order and timing of component hooks and the lifetime of objects, from creation
 * through activation and frame steps to destruction, templates and scene loads. Recorder
 * components write each hook into a journal owned by the test, which compares the sequence after a
 * step or a direct call. Callbacks on a recorder let a test change the world from inside a hook.
 * The journal is often cleared between phases, so each comparison covers only what happened since.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

using namespace engine;

namespace {

// Records every hook into a shared journal as "<name>.<Hook>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so the hook stands in the journal ahead of anything the callback
        // causes. An unset callback is skipped.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }

    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    int sizeSeenAtAwake = -1;

private:
    void Note(const char* hook) { journal.push_back(name + "." + hook); }
    // A reference, so that several recorders write one sequence and the order between components
    // shows. The vector must outlive every recorder.
    std::vector<std::string>& journal;
    std::string name;
};

// Copies the journal without entries that contain the text anywhere, so "Fixed" is enough to drop
// "child.FixedUpdate". It serves tests whose 0.016 steps reach a fixed step in some frames and not
// in others.
std::vector<std::string> Without(const std::vector<std::string>& journal, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& entry : journal) {
        if (entry.find(hook) == std::string::npos) out.push_back(entry);
    }
    return out;
}

}  // namespace

TEST(WorldLifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> journal;  // outlives the world, which reports into it
    World world;
    world.CreateGameObject("a")->AddComponent<Recorder>(journal, "a");
    // Both hooks run inside AddComponent, before any step; Start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    journal.clear();
    world.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    journal.clear();
    world.Step(0.01f);  // less than a fixed step: no FixedUpdate
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
    journal.clear();
    world.Step(0.05f);  // 0.06 accumulated: three fixed steps
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 3);
}

TEST(WorldLifecycle, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
    std::vector<std::string> journal;  // outlives the world, which reports into it
    World world;
    auto* spawner = world.CreateGameObject("spawner")->AddComponent<Recorder>(journal, "spawner");
    spawner->onUpdate = [&] {
        world.CreateGameObject("late")->AddComponent<Recorder>(journal, "late");
        spawner->onUpdate = nullptr;
    };
    world.Step(0.016f);
    world.Step(0.016f);
    journal = Without(journal, "FixedUpdate");
    const auto late = [&] {
        std::vector<std::string> out;
        for (const auto& e : journal) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (e.rfind("late.", 0) == 0) out.push_back(e);
        }
        return out;
    }();
    // Must stop the test when it fails, since begin() + 4 below needs four entries.
    ASSERT_GE(late.size(), 4u);
    // Only the first four entries are compared, so later hooks such as LateUpdate do not matter
    // here.
    EXPECT_EQ((std::vector<std::string>(late.begin(), late.begin() + 4)),
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST(WorldLifecycle, DestroyWaitsForEndOfFrameAndRefTurnsFalse) {
    std::vector<std::string> journal;  // outlives the world, which reports into it
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->GetTransform());
    auto* recorder = child->AddComponent<Recorder>(journal, "child");
    world.Step(0.016f);

    const Ref<GameObject> parentRef(parent);
    const Ref<Recorder> recorderRef(recorder);
    // The child asks for its parent's destruction from its own Update, so it goes down with the
    // parent while its frame is still running.
    recorder->onUpdate = [&] { world.Destroy(parent); };
    journal.clear();
    world.Step(0.016f);
    // Still updated and late-updated in the frame of the call, destroyed after.
    EXPECT_EQ(Without(journal, "Fixed"),
              (std::vector<std::string>{"child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(world.Find("child"), nullptr);

    GameObject* delayed = world.CreateGameObject("delayed");
    const Ref<GameObject> delayedRef(delayed);
    world.Destroy(delayed, 0.5f);
    world.StepFor(0.4f, 0.1f);
    // 0.4 of the 0.5 second delay has passed; the next two steps bring it to 0.6, past the limit.
    EXPECT_TRUE(delayedRef);
    world.StepFor(0.2f, 0.1f);
    EXPECT_FALSE(delayedRef);
}

TEST(WorldLifecycle, DestroyImmediateAndComponentDestroy) {
    std::vector<std::string> journal;  // outlives the world, which reports into it
    World world;
    GameObject* o = world.CreateGameObject("o");
    auto* first = o->AddComponent<Recorder>(journal, "first");
    auto* second = o->AddComponent<Recorder>(journal, "second");
    const Ref<Recorder> firstRef(first);
    world.Step(0.016f);

    // Takes effect within the call and removes only this component; the object and its second
    // recorder live on.
    world.DestroyImmediate(first);
    EXPECT_FALSE(firstRef);
    // Lookup by type gives the first match, so it moves on to second as soon as first is gone.
    EXPECT_EQ(o->GetComponent<Recorder>(), second);
    journal.clear();
    world.Step(0.016f);
    EXPECT_EQ(Without(journal, "Fixed"), (std::vector<std::string>{"second.Update", "second.LateUpdate"}));

    const Ref<GameObject> objectRef(o);
    world.DestroyImmediate(o);
    EXPECT_FALSE(objectRef);
    world.Step(0.016f);  // nothing left to call
    EXPECT_EQ(world.RootObjects().size(), 0u);
}

TEST(WorldLifecycle, AComponentSwitchedOnWhileItsObjectIsDestroyedStaysOff) {
    // A hand holding something has its grab volume switched off; letting go in its OnDestroy, it
    // switches the volume back on, which must not be enabled (and register anew) on its way out.
    std::vector<std::string> journal;  // outlives the world, which reports into it
    World world;
    GameObject* hand = world.CreateGameObject("hand");
    GameObject* volume = world.CreateGameObject("volume", hand->GetTransform());
    auto* letsGo = hand->AddComponent<Recorder>(journal, "hand");
    auto* switched = volume->AddComponent<Recorder>(journal, "volume");
    // The recorder has already had Awake and OnEnable when it is switched off, so it still gets
    // OnDestroy later but no further OnDisable.
    switched->SetEnabled(false);
    // Runs while the parent is being torn down and before the child's own OnDestroy, so the
    // component being switched on still exists.
    letsGo->onDestroy = [switched] { switched->SetEnabled(true); };
    world.Step(0.016f);
    journal.clear();

    world.DestroyImmediate(hand);
    EXPECT_EQ(journal, (std::vector<std::string>{"hand.OnDisable", "hand.OnDestroy", "volume.OnDestroy"}))
        << "no OnEnable once the object is being destroyed";
}

TEST(WorldLifecycle, ActivationDrivesEnableAndDisable) {
    std::vector<std::string> journal;  // outlives the world, which reports into it
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* child = world.CreateGameObject("child", root->GetTransform());
    // Must come before AddComponent: on an active object, Awake would run at once.
    child->SetActive(false);
    auto* recorder = child->AddComponent<Recorder>(journal, "child");
    EXPECT_TRUE(journal.empty()) << "no Awake while inactive";

    child->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    journal.clear();
    // Switching the root off reaches the child through the hierarchy, and OnDisable runs inside
    // the call without waiting for a step.
    root->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
    world.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"})) << "inactive: no Start or Update";

    journal.clear();
    // Already disabled through its inactive parent, so this logs nothing; it makes the recorder
    // stay off when the root comes back.
    recorder->SetEnabled(false);
    root->SetActive(true);
    EXPECT_TRUE(journal.empty()) << "disabled component stays quiet";
    recorder->SetEnabled(true);
    world.Step(0.02f);
    // No second Awake, since that ran at the first activation. Start appears only now because no
    // step had yet found the recorder enabled on an active object.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnEnable", "child.Start", "child.FixedUpdate", "child.Update",
                                                 "child.LateUpdate"}));
    EXPECT_EQ(world.Find("root/child"), child);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
}

TEST(WorldLifecycle, TemplatesAwakeAfterTheBuilderSetsThemUp) {
    std::vector<std::string> journal;  // outlives the world, which reports into it
    World world;
    // Registering only stores the builder; it runs inside Instantiate. Components added in it get
    // no Awake until it returns, so it can finish setting up fields and children first.
    world.Templates().Register("Wand", [&](GameObject& root) {
        root.SetTag("Wand");
        GameObject* tip = root.GetWorld().CreateGameObject("Tip", root.GetTransform());
        auto* r = tip->AddComponent<Recorder>(journal, "tip");
        journal.push_back("builder done");
        (void)r;
    });
    GameObject* wand = world.Instantiate("Wand", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(wand, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"builder done", "tip.Awake", "tip.OnEnable"}));
    EXPECT_EQ(wand->Name(), "Wand");
    EXPECT_EQ(world.FindWithTag("Wand"), wand);
    // Tip sits at its parent's origin, so its height is the 2 passed to Instantiate.
    EXPECT_NEAR(wand->GetTransform()->Find("Tip")->Position().y, 2.0f, 1e-5f);
    // Created before the failing call so that the message is captured.
    LogCapture log;
    EXPECT_EQ(world.Instantiate("NoSuchPiece"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchPiece"));
}

TEST(WorldLifecycle, SceneLoadKeepsOnlyWhatAsked) {
    World world;
    int builds = 0;
    world.Scenes().Register("Main", [&](World& w) {
        ++builds;
        w.CreateGameObject("Table");
    });
    // Builds the scene before returning, so Table can be looked up straight away.
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    GameObject* keeper = world.CreateGameObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    // Tied to the first Table. The rebuilt scene has another object of the same name, which a
    // lookup by name could not tell apart.
    const Ref<GameObject> table(world.Find("Table"));
    std::vector<std::string> heard;
    // Added after the first load, so it hears one load although the builder runs twice.
    world.AddSceneLoadedListener([&](const std::string& name) { heard.push_back(name); });

    // True means that the load was accepted, not done; an unknown name is refused at once with
    // false.
    ASSERT_TRUE(world.LoadScene("Main"));
    EXPECT_TRUE(table) << "loads at the end of the frame";
    world.Step(0.016f);
    EXPECT_FALSE(table);
    EXPECT_NE(world.Find("Table"), nullptr);
    // The same pointer, so the object itself was kept and not rebuilt.
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(heard, std::vector<std::string>{"Main"});
    EXPECT_EQ(world.ActiveSceneName(), "Main");
    EXPECT_FALSE(world.LoadScene("Nowhere"));
}
