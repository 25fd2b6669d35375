/*
 * Exercises the aids around handling objects: hints, outlines, blinking, falling pieces,
 * containers, bounds and hand vibration. A test builds a fresh world, advances it by explicit
 * steps and reads the resulting component state, so the order of steps and calls is part of what
 * is being checked. The hint tests share one fixture that sets up a language, a voice manager and
 * a panel. Others call collision or trigger handlers directly, which leaves physics out of the
 * result, while the fast-falling piece goes through real colliders and a rigidbody.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "InteractionWorld.h"
#include "framework/TelvarContext.h"
#include "interaction/Blink.h"
#include "interaction/BoundaryEnforcer.h"
#include "interaction/BoundsLockedObject.h"
#include "interaction/Container.h"
#include "interaction/DropHandler.h"
#include "interaction/HintRender.h"
#include "interaction/ObjectHaptics.h"
#include "interaction/Outline.h"
#include "interaction/SoundMgr.h"
#include "interaction/VoiceMgr.h"
#include "localization/LocalizedString.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/engine/settings/Settings.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIText.h"

using namespace tower;
using engine::Vector3;
using tower::testing::Frame;
using tower::testing::InteractionWorld;
using TelvarEngine::Localization::Language;
using TelvarEngine::Localization::LocalizedLanguage;
using TelvarEngine::Localization::VEKLocalization;

namespace {

// Returns an empty folder under the system temp directory. The process id in the name keeps test
// processes running side by side apart, and deleting first clears what an earlier run with the
// same id left behind. Within one process the same name gives the same folder, so a second call
// wipes what the first caller wrote there.
std::filesystem::path FreshFolder(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / "interaction-tests" / (std::to_string(::getpid()) + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A world with one hint, its line and panel, and an English table that knows the single key TIP.
// The raw pointers refer to objects living in `world` and are usable only as long as it exists and
// they have not been destroyed.
struct HintWorld {
    engine::World world;
    HintRender* hint = nullptr;
    engine::UIText* text = nullptr;
    engine::LineRenderer* line = nullptr;
    VoiceMgr* voices = nullptr;
    std::shared_ptr<engine::AudioClip> tipVoice = engine::AudioClip::Silence("tip_voice", 1.0f);

    // With `shownFromStart` the hint is set to appear without a Display call and takes its key
    // from a LocalizedString on the panel. Otherwise it stays off until a test displays it.
    explicit HintWorld(bool shownFromStart = false) {
        // Settings go to a file in the temp folder, so nothing a test does with them carries over
        // from, or into, another process.
        TelvarEngine::TelvarContext::Of(world).UseSettings(
            std::make_shared<engine::Settings>(FreshFolder("hint") / "settings.json"));
        auto english = std::make_shared<LocalizedLanguage>();
        english->SetLanguage(Language::English, FreshFolder("english"));
        english->SetString("TIP", "Squeeze to grab");
        english->SetAudio("TIP", tipVoice);
        // The builder runs after this constructor may have returned, so it captures the shared
        // pointer by value. It hands over a copy of the table, so changes made to one built
        // object's language do not reach the next.
        world.Templates().Register(std::string(VEKLocalization::PrefabName), [english](engine::GameObject& root) {
            root.AddComponent<VEKLocalization>()->AddLanguage(std::make_shared<LocalizedLanguage>(*english));
        });
        voices = world.CreateGameObject("VoiceMgr")->AddComponent<VoiceMgr>();
        // The scope lasts to the end of the constructor. The line, canvas and text are added
        // before HintRender, and `onFirst` and the key, although assigned after it, are still in
        // place before the scope closes.
        engine::World::ConstructionScope scope(world);
        engine::GameObject* object = world.CreateGameObject("Hint");
        line = object->AddComponent<engine::LineRenderer>();
        engine::GameObject* panel = world.CreateGameObject("Panel", object->GetTransform());
        panel->AddComponent<engine::Canvas>();
        text = panel->AddComponent<engine::UIText>();
        hint = object->AddComponent<HintRender>();
        // Lifts the end of the curve, and with it the panel, 0.2 above the target; the curve test
        // counts on this value.
        hint->endOffset = {0, 0.2f, 0};
        if (shownFromStart) {
            hint->onFirst = true;
            panel->AddComponent<TelvarEngine::Localization::LocalizedString>()->key = "TIP";
        }
    }
};

}  // namespace

// The language is chosen before Display, since both the text and the voice come from its table.
// Display and TurnOff are checked with no world step after them, so their effect has to be
// immediate.
TEST(HintRender, ShowsTheLocalizedTextOrTheKeyAndSpeaks) {
    HintWorld w;
    VEKLocalization::ChangeLanguage(w.world, Language::English);
    w.world.Step(Frame);
    EXPECT_FALSE(w.hint->IsShown()) << "off until displayed";
    w.hint->Display("TIP");
    EXPECT_TRUE(w.hint->IsShown());
    EXPECT_EQ(w.text->text, "Squeeze to grab");
    // Voices are looked up by clip name, the one given to the silent clip in the fixture. The
    // assertion ends the test on null, before the next line dereferences the result.
    ASSERT_NE(w.voices->GetVoice("tip_voice"), nullptr);
    EXPECT_TRUE(w.voices->GetVoice("tip_voice")->IsPlaying());
    w.hint->Display("k");
    EXPECT_EQ(w.text->text, "k") << "no value: the key itself";
    w.hint->TurnOff();
    EXPECT_FALSE(w.hint->IsShown());
}

// Covers the late order: the hint is already visible when the language arrives. The first step
// must leave it silent, and a single step after ChangeLanguage must both start the voice and
// replace the text, with no Display call from the test.
TEST(HintRender, AHintShownFromTheStartSpeaksItsKeyOnceTheLanguageIsChosen) {
    HintWorld w(true);
    w.world.Step(Frame);
    EXPECT_TRUE(w.hint->IsShown());
    EXPECT_EQ(w.voices->GetVoice("tip_voice"), nullptr) << "no language yet: nothing to say";
    VEKLocalization::ChangeLanguage(w.world, Language::English);
    w.world.Step(Frame);
    ASSERT_NE(w.voices->GetVoice("tip_voice"), nullptr);
    EXPECT_TRUE(w.voices->GetVoice("tip_voice")->IsPlaying());
    EXPECT_EQ(w.text->text, "Squeeze to grab");
}

// The control point takes x and y from the hand and z from the panel, so the curve first runs
// forward at hand height and then bends up and across to the panel.
TEST(HintRender, TheLineIsAQuadraticCurveFromTheHandToThePanel) {
    HintWorld w;
    engine::GameObject* hand = w.world.CreateGameObject("hand");
    hand->GetTransform()->SetPosition({0.3f, 1.0f, 0.2f});
    engine::GameObject* target = w.world.CreateGameObject("target");
    target->GetTransform()->SetPosition({0.0f, 1.2f, 0.8f});
    w.hint->startTransform = hand->GetTransform();
    w.hint->target = target->GetTransform();
    w.hint->Display("k");
    w.world.Step(Frame);
    const auto& points = w.line->Positions();
    // Twenty points sit at t = 0.05, 0.10 and so on to 1, so the hand's own position is not among
    // them while the end point is. The size is asserted first because front and back need a
    // non-empty list.
    ASSERT_EQ(points.size(), 20u);
    const Vector3 start{0.3f, 1.0f, 0.2f};
    // The target's height of 1.2 plus the fixture's offset of 0.2 gives 1.4.
    const Vector3 end{0.0f, 1.4f, 0.8f};
    const Vector3 control{start.x, start.y, end.z};
    // At t = 0.05 the weights are 0.9025 for the start, 0.095 for the control and 0.0025 for the
    // end, which puts the first point at about (0.299, 1.001, 0.259).
    const Vector3 first = HintRender::CalculateCubicBezierPoint(0.05f, start, control, end);
    EXPECT_NEAR((points.front() - first).magnitude(), 0.0f, 1e-5f) << "starts a twentieth of the way along";
    EXPECT_NEAR((points.back() - end).magnitude(), 0.0f, 1e-5f);
    // Pins the weights at the middle to 1/4, 1/2 and 1/4. Those belong to a quadratic curve with
    // one control point, whatever the method's name suggests.
    EXPECT_NEAR((HintRender::CalculateCubicBezierPoint(0.5f, start, control, end) -
                 (start * 0.25f + control * 0.5f + end * 0.25f)).magnitude(), 0.0f, 1e-6f);
    // The hint's own object is moved to the end of the curve, and the panel follows as its child.
    EXPECT_NEAR((w.hint->GetTransform()->Position() - end).magnitude(), 0.0f, 1e-5f);
}

// IsShown must not depend on the line renderer: with `drawLine` off the hint still counts as
// shown, and TurnOff still has to disable the canvas.
TEST(HintRender, WithoutItsLineThePanelAloneShows) {
    HintWorld w;
    w.hint->drawLine = false;
    w.world.Step(Frame);
    w.hint->Display("TIP");
    w.world.Step(Frame);
    EXPECT_TRUE(w.hint->IsShown());
    EXPECT_TRUE(w.text->GetGameObject()->GetComponent<engine::Canvas>()->Enabled()) << "the panel shows";
    EXPECT_FALSE(w.line->Enabled()) << "no line to a hand nobody sees";
    w.hint->TurnOff();
    EXPECT_FALSE(w.hint->IsShown());
    EXPECT_FALSE(w.text->GetGameObject()->GetComponent<engine::Canvas>()->Enabled());
}

// The comparisons are between vectors, so order counts as well as membership: the older hint comes
// first. Deactivating takes effect in the list at once, whereas the destroyed hint is checked
// after one more step. The first hint is reactivated before that, so the last check also proves
// that it returns to the list.
TEST(HintRender, AllListsTheHintsOnActiveObjectsAsTheyComeAndGo) {
    HintWorld w;
    EXPECT_EQ(HintRender::All(w.world), std::vector<HintRender*>{w.hint});
    engine::GameObject* later = w.world.CreateGameObject("LaterHint");
    later->AddComponent<engine::LineRenderer>();
    auto* second = later->AddComponent<HintRender>();
    w.world.Step(Frame);
    EXPECT_EQ(HintRender::All(w.world), (std::vector<HintRender*>{w.hint, second})) << "one made after the start";
    w.hint->GetGameObject()->SetActive(false);
    EXPECT_EQ(HintRender::All(w.world), std::vector<HintRender*>{second}) << "an inactive one is left out";
    w.hint->GetGameObject()->SetActive(true);
    w.world.Destroy(later);
    w.world.Step(Frame);
    EXPECT_EQ(HintRender::All(w.world), std::vector<HintRender*>{w.hint}) << "a destroyed one is gone";
}

// Both outlines move the same per-world phase, so it runs faster the more of them are highlighted.
// Two outlines in a step of 0.1 give 0.2.
TEST(Outline, HighlightedOutlinesShareOnePhase) {
    engine::World world;
    std::vector<Outline*> outlines;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* object = world.CreateGameObject("outlined");
        object->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box);
        outlines.push_back(object->AddComponent<Outline>());
    }
    world.Step(Frame);
    for (Outline* o : outlines) o->HighLight();
    world.Step(0.1f);
    // The first outline reads phase 0 and shows 0.3, then adds 0.1. The second reads 0.1 and shows
    // 0.3 + 0.7 * 0.1 = 0.37, then brings the phase to 0.2. Advancing before reading would change
    // both intensities.
    EXPECT_NEAR(Outline::Phase(world), 0.2f, 1e-5f) << "each outline advances the shared phase";
    // The second outline read the phase after the first advanced it.
    EXPECT_NEAR(outlines[0]->Intensity(), 0.3f, 1e-5f);
    EXPECT_NEAR(outlines[1]->Intensity(), 0.3f + 0.7f * 0.1f, 1e-5f);
    outlines[0]->UndoHighlight();
    EXPECT_EQ(outlines[0]->Intensity(), 0.0f);
    // The material has to be reset too, not just the value the component reports, or the object
    // would go on being drawn as highlighted.
    EXPECT_EQ(outlines[0]->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetFloat("_Intensity"), 0.0f);
}

TEST(Blink, AlphaSwingsBetweenAboutAThirdAndOne) {
    engine::World world;
    engine::GameObject* object = world.CreateGameObject("blinking");
    auto* renderer = object->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box);
    auto* blink = object->AddComponent<Blink>();
    blink->speed = 1.0f;
    // The extremes start at the opposite ends of the range, so the samples themselves must push
    // them apart. The loop covers 300 * 0.01 = 3 seconds, and the tolerance of 0.02 allows for
    // samples that fall beside the exact peak or trough.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        world.Step(0.01f);
        const float a = renderer->SharedMaterial()->GetColor("_Color").a;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_NEAR(lowest, 0.3f, 0.02f);
    EXPECT_NEAR(highest, 1.0f, 0.02f);
}

TEST(DropHandler, FallenOnTheGroundItVanishesAndComesBack) {
    // The same fall is played twice in separate worlds: without a spawn point the toy returns to
    // where it was built, and with one it returns to the spawn point.
    for (const bool withSpawnPoint : {false, true}) {
        SCOPED_TRACE(withSpawnPoint ? "spawn point" : "first pose");
        engine::World world;
        // The handler is not handed this effect by the test, yet it is expected to play it at the
        // place where the toy fell.
        auto* disappear = world.CreateGameObject("ZhaLie")->AddComponent<engine::ParticleEffect>();
        world.CreateGameObject("Light")->AddComponent<engine::ParticleEffect>();
        engine::GameObject* object = nullptr;
        DropHandler* handler = nullptr;
        engine::MeshRenderer* look = nullptr;
        int births = 0;
        {
            engine::World::ConstructionScope scope(world);
            object = world.CreateGameObject("toy");
            // Set before the handler is added, so (1, 1, 1) is the first pose that the case
            // without a spawn point must restore.
            object->GetTransform()->SetPosition({1, 1, 1});
            handler = object->AddComponent<DropHandler>();
            handler->onBirth.Add([&] { ++births; });
            look = world.CreateGameObject("look", object->GetTransform())->AddComponent<engine::MeshRenderer>();
        }
        engine::GameObject* spawn = world.CreateGameObject("spawn");
        spawn->GetTransform()->SetPosition({0, 2, 0});
        if (withSpawnPoint) handler->spawnPoint = spawn->GetTransform();
        engine::GameObject* ground = world.CreateGameObject("ground");
        ground->SetLayer(engine::NameToLayer("Ground"));
        engine::GameObject* desk = world.CreateGameObject("desk");
        desk->SetLayer(engine::NameToLayer("Desk"));
        world.Step(Frame);

        object->GetTransform()->SetPosition({3, 0, 0});
        // The collision is made by hand with its first two fields null. The object in the third
        // field, through its layer, is what separates the desk from the ground here.
        handler->OnCollisionEnter(engine::Collision{nullptr, nullptr, desk, {}, {}});
        world.StepFor(1.2f, Frame);
        EXPECT_EQ(births, 0) << "only the ground counts";

        // It bounces: three touches, one return.
        for (int bounce = 0; bounce < 3; ++bounce) {
            // The touches come 0.1 s apart. The countdown has to run from the first one, and the
            // later ones must not start returns of their own.
            handler->OnCollisionEnter(engine::Collision{nullptr, nullptr, ground, {}, {}});
            world.StepFor(0.1f, Frame);
        }
        // This brings the time since the first touch to 3 * 0.1 + 0.34 = 0.64 s: the toy has
        // vanished but is not back. The next 0.5 s reaches 1.14 s, by which time it has returned,
        // so a change to the handler's delays must stay within these two marks or move them.
        world.StepFor(0.34f, Frame);
        EXPECT_TRUE(disappear->IsPlaying());
        EXPECT_EQ(disappear->GetTransform()->Position(), (Vector3{3, 0, 0}));
        EXPECT_FALSE(look->Enabled()) << "gone from sight";
        EXPECT_EQ(births, 0);
        world.StepFor(0.5f, Frame);
        EXPECT_EQ(births, 1);
        EXPECT_TRUE(look->Enabled());
        EXPECT_FALSE(handler->IsReturning());
        EXPECT_EQ(object->GetTransform()->Position(), (withSpawnPoint ? Vector3{0, 2, 0} : Vector3{1, 1, 1}));
        // Waits long enough for a second or third touch to show up as an extra birth, had one been
        // queued.
        world.StepFor(1.5f, Frame);
        EXPECT_EQ(births, 1) << "one fall, one return";
    }
}

TEST(DropHandler, APieceComesBackAtRestThoughItFellFast) {
    // Here the ground contact comes from the simulation, so the body really carries speed when the
    // return begins.
    InteractionWorld w;
    engine::GameObject* floor = w.world.CreateGameObject("floor");
    floor->SetLayer(engine::NameToLayer("Ground"));
    // The floor is 0.1 thick, so its centre at -0.05 puts its top at height 0.
    floor->GetTransform()->SetPosition({0, -0.05f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({4, 0.1f, 4});
    w.world.CreateGameObject("Light")->AddComponent<engine::ParticleEffect>();
    engine::GameObject* piece = nullptr;
    DropHandler* handler = nullptr;
    {
        engine::World::ConstructionScope scope(w.world);
        piece = w.world.CreateGameObject("piece");
        piece->GetTransform()->SetPosition({0, 1.0f, 0});
        piece->AddComponent<engine::BoxCollider>()->SetSize({0.05f, 0.05f, 0.05f});
        piece->AddComponent<engine::Rigidbody>()->SetMass(0.02f);
        handler = piece->AddComponent<DropHandler>();
    }
    w.world.Step(Frame);
    auto* body = piece->GetComponent<engine::Rigidbody>();
    // The piece's underside starts 0.975 above the floor. At 3 m/s downward that takes at most
    // about 0.33 s even without gravity, with some 0.65 of sideways drift, well inside the floor's
    // half-width of 2. Over a second of the 1.5 s run is left for the return.
    body->SetVelocity({2.0f, -3.0f, 0.0f});
    int births = 0;
    handler->onBirth.Add([&] {
        ++births;
        // Speed and pose are checked inside the event, because by the end of the run the piece may
        // have started falling again. The count after the run proves that these checks were
        // reached.
        EXPECT_LT(body->Velocity().magnitude(), 1e-4f) << "it comes back at rest, not flying";
        EXPECT_EQ(piece->GetTransform()->Position(), (Vector3{0, 1.0f, 0})) << "at its first pose";
    });
    w.world.StepFor(1.5f, Frame);
    EXPECT_EQ(births, 1);
}

namespace {

// Supplies the rule for what counts: colliders tagged BlockItem. The collider is dereferenced
// unchecked, so it must not be null.
class TaggedContainer : public Container {
public:
    bool IsTriggered(engine::Collider* other) override { return other->CompareTag("BlockItem"); }
};

}  // namespace

TEST(Container, KeepsTheObjectsThatCount) {
    InteractionWorld w;
    auto* container = w.world.CreateGameObject("bin")->AddComponent<TaggedContainer>();
    auto* block = w.MakeBox<Interactable>("block", {5, 5, 5})->GetComponent<engine::Collider>();
    block->GetGameObject()->SetTag("BlockItem");
    auto* other = w.MakeBox<Interactable>("other", {6, 5, 5})->GetComponent<engine::Collider>();
    int entered = 0;
    int exited = 0;
    container->onEnter.Add([&](engine::Collider*) { ++entered; });
    container->onExit.Add([&](engine::Collider*) { ++exited; });
    // One object can report both a trigger and a collision. The second report must neither list it
    // again nor raise `onEnter` again.
    container->OnTriggerEnter(block);
    container->OnCollisionEnter(engine::Collision{block, nullptr, block->GetGameObject(), {}, {}});
    container->OnTriggerEnter(other);
    EXPECT_EQ(container->GetObjects(), (std::vector<engine::Transform*>{block->GetTransform()}));
    EXPECT_EQ(entered, 1);
    // Exits are filtered in the same way: leaving without having been counted raises nothing, and
    // the block's second exit is ignored because it is no longer in the list.
    container->OnTriggerExit(other);
    container->OnTriggerExit(block);
    container->OnTriggerExit(block);
    EXPECT_TRUE(container->GetObjects().empty());
    EXPECT_EQ(exited, 1);
}

// The play area reaches from -1 to 1 in x and z. A box of size 0.4 has a half-width of 0.2, so its
// centre may go to 0.8: a start at x = 1.5 ends at 0.8, and (-2, -3) ends at (-0.8, -0.8). Height
// is left as it was.
TEST(BoundsLockedObject, StaysInsideThePlayArea) {
    struct Case {
        const char* name;
        Vector3 start;
        Vector3 expected;
    };
    const Case cases[] = {
        {"inside", {0.5f, 1, 0.2f}, {0.5f, 1, 0.2f}},
        {"beyond +x", {1.5f, 1, 0}, {0.8f, 1, 0}},
        {"beyond -x and -z", {-2, 0.5f, -3}, {-0.8f, 0.5f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        auto* enforcer = world.CreateGameObject("enforcer")->AddComponent<BoundaryEnforcer>();
        enforcer->boundaryPoints = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        engine::GameObject* rig = world.CreateGameObject("rig");
        engine::GameObject* object = nullptr;
        {
            engine::World::ConstructionScope scope(world);
            object = world.CreateGameObject("panel");
            object->GetTransform()->SetPosition(c.start);
            object->GetTransform()->SetLocalScale({0.4f, 0.4f, 0.4f});
            object->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box);
            auto* locked = object->AddComponent<BoundsLockedObject>();
            locked->m_enforcer = enforcer;
            locked->m_playerOrigin = rig->GetTransform();
        }
        world.Step(Frame);
        const Vector3 at = object->GetTransform()->Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
        // Carried elsewhere and let go: kept inside from where it was let go.
        object->GetTransform()->SetPosition({c.start.x, 0.7f, -c.start.z});
        object->GetComponent<BoundsLockedObject>()->LockWhereItIs();
        const Vector3 carried = object->GetTransform()->Position();
        EXPECT_NEAR(carried.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(carried.y, 0.7f, 1e-5f);
        EXPECT_NEAR(carried.z, -c.expected.z, 1e-5f);
    }
}

// The box must be touched before the grip closes, as the grip takes hold of what the hand is
// touching. Letting go has to bring the amplitude back to zero, not merely clear the flag.
TEST(ObjectHaptics, VibratesWhileTheHandHoldsSomething) {
    InteractionWorld w;
    auto* haptics = w.right->GetGameObject()->AddComponent<ObjectHaptics>();
    auto* box = w.MakeBox<Interactable>("box", InteractionWorld::Beside(w.right));
    w.world.Step(Frame);
    w.Touch(w.right, box);
    w.Grip(w.right, 1.0f);
    w.world.Step(Frame);
    EXPECT_TRUE(haptics->IsOn());
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Right).amplitude, 0.15f);
    w.Grip(w.right, 0.0f);
    EXPECT_FALSE(haptics->IsOn());
    EXPECT_FLOAT_EQ(w.headset->GetVibration(xr::Hand::Right).amplitude, 0.0f);
}
