// The edit page's workbench in the simulated headset, played through the keys and buttons a
// player presses: a piece taken from its dispenser lights under the hand, is grabbed with a pulse,
// carried, thrown with the hand's speed, and after its fall on the floor comes back at the
// dispenser, which then holds it instead of a second one.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/Spawner.h"
#include "interaction/GrabInteractable.h"
#include "interaction/Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Renderer.h"
#include "services/LevelCamera.h"
#include "platform/xr/DesktopHeadset.h"
#include "platform/xr/Headset.h"
#include "scene/EditMode.h"
#include "scene/HandSteering.h"
#include "scene/MainScene.h"
#include "scene/Workbench.h"
#include "ui/MenuBar.h"

namespace tower {
namespace {

// One simulated frame in seconds, at 60 frames per second; StepFor(0.1f, Frame) therefore runs
// about six frames.
constexpr float Frame = 1.0f / 60.0f;

// Each test gets its own fixture and so its own world, with the edit page already open and a
// steering component under the test's control.
class WorkbenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created before the scene, and the same pointer goes to the steering below, so what the
        // hand presses reaches the world through one input.
        input = world.AddSystem<engine::Input>();
        MainSceneDef def;
        def.backend.address = "https://127.0.0.1:9/";
        // Keeps the scene's files in the system's temporary folder. The name is fixed, so
        // successive runs share it.
        def.dataFolder = std::filesystem::temp_directory_path() / "blocktower-workbench-test";
        def.vrSim = true;
        MainScene::Build(world, def);
        world.Step(Frame);
        MenuBar::Instance(world)->ShowEditMenuPanel();
        // About thirty frames for the page to open and the dispensers to fill; the tests read
        // currentSpawn straight after SetUp.
        world.StepFor(0.5f, Frame);
        mode = world.FindObjectOfType<EditMode>();
        hands = world.CreateGameObject("Steering")->AddComponent<HandSteering>();
        hands->input = input;
        right = world.Find("CustomHandRight")->GetComponent<Interactor>();
    }

    /// Steps until the right hand's grip point is at `to`; false after five seconds.
    bool HandTo(engine::Vector3 to) {
        // The target stays set after the return, so the hand holds this place while a test steps
        // on with StepFor.
        hands->target = to;
        // Roughly 300 frames at most. The step comes before the check, so at least one frame runs
        // even when the hand is already there.
        for (float t = 0.0f; t < 5.0f; t += Frame) {
            world.Step(Frame);
            if (hands->AtTarget()) return true;
        }
        return false;
    }
    /// Over `at` first, then down onto it, as a hand comes to a piece to take it.
    bool HandDownOnto(engine::Vector3 at) { return HandTo(at + engine::Vector3{0.0f, 0.06f, 0.0f}) && HandTo(at); }

    // Declared before the pointers below, which are only borrowed from it: they must not be used
    // once the world is gone.
    engine::World world;
    engine::Input* input = nullptr;
    EditMode* mode = nullptr;
    HandSteering* hands = nullptr;
    Interactor* right = nullptr;
};

// Follows one block through its whole round. The phases build on each other, so the preconditions
// are ASSERTs that end the test, while plain findings are EXPECTs.
TEST_F(WorkbenchTest, APieceIsGrabbedCarriedThrownAndAfterItsFallBackAtItsDispenser) {
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(right, nullptr);
    Spawner* dispenser = mode->blockDispenser.Get();
    ASSERT_TRUE(dispenser && dispenser->currentSpawn) << "the rack holds a block";
    // Kept to the end as the block's identity: the rack must get back this very object, not an
    // equal one.
    engine::GameObject* piece = dispenser->currentSpawn.Get();
    EXPECT_TRUE(Workbench::IsSpare(*piece)) << "a block in the rack is a spare";
    auto* grab = piece->GetComponent<GrabInteractable>();
    ASSERT_NE(grab, nullptr);
    const engine::Vector3 at = piece->GetTransform()->Position();

    ASSERT_TRUE(HandDownOnto(at));
    EXPECT_EQ(right->hoveredObject(), grab) << "the block under the hand lights";
    hands->grip = true;
    // Long enough for the grip to reach the interactor, short enough that the grab's pulse is
    // still running when the amplitude is read.
    world.StepFor(0.1f, Frame);
    ASSERT_EQ(right->interactedObject(), grab);
    EXPECT_GT(world.GetSystem<xr::Headset>()->GetVibration(xr::Hand::Right).amplitude, 0.0f) << "a pulse on the grab";

    const engine::Vector3 carry{0.25f, 1.05f, 0.45f};
    ASSERT_TRUE(HandTo(carry));
    // Time for the block to catch up with the resting hand before the one-centimetre check.
    world.StepFor(0.3f, Frame);
    EXPECT_LT((piece->GetTransform()->Position() - carry).magnitude(), 0.01f) << "carried in the hand";
    ASSERT_TRUE(dispenser->currentSpawn);
    EXPECT_NE(dispenser->currentSpawn.Get(), piece) << "the rack gives a fresh block";
    EXPECT_FALSE(Workbench::IsSpare(*piece)) << "taken, it is a piece of the build";

    // A swing to the right at the hand's full speed, let go mid-swing.
    hands->target = carry + engine::Vector3{1.0f, 0.0f, 0.0f};
    // The target is a metre off so that the hand is still moving when it lets go; a hand that had
    // arrived would pass no speed on.
    world.StepFor(0.35f, Frame);
    hands->grip = false;
    hands->target.reset();
    // Letting go takes a few frames to pass through the input. Stopping at the first frame without
    // a held object keeps the reading close to the release, before the flight changes the
    // velocity.
    for (int frame = 0; frame < 6 && right->interactedObject(); ++frame) world.Step(Frame);
    ASSERT_EQ(right->interactedObject(), nullptr);
    world.Step(Frame);
    const engine::Vector3 thrown = piece->GetComponent<engine::Rigidbody>()->Velocity();
    const float handSpeed = xr::DesktopHeadset::HandSpeed;
    // Only x is compared, because the swing runs along x and gravity changes the vertical part.
    EXPECT_NEAR(thrown.x, handSpeed * GrabInteractable::k_DefaultThrowVelocityScale, 0.1f)
        << "thrown with the hand's speed";
    EXPECT_EQ(world.GetSystem<xr::Headset>()->GetVibration(xr::Hand::Right).amplitude, 0.0f);

    // It flies past the table's edge onto the floor, vanishes and is back in the rack.
    const engine::Ref<engine::GameObject> fresh = dispenser->currentSpawn;
    // Remembered once true: when the block is back in the rack it is above 0.2 again, so its
    // height at the end would no longer show the fall.
    bool reachedFloor = false;
    for (float t = 0.0f; t < 3.0f && !(reachedFloor && dispenser->currentSpawn.Get() == piece); t += Frame) {
        world.Step(Frame);
        reachedFloor = reachedFloor || piece->GetTransform()->Position().y < 0.2f;
    }
    EXPECT_TRUE(reachedFloor);
    EXPECT_EQ(dispenser->currentSpawn.Get(), piece) << "the rack holds the returned block";
    EXPECT_LT((piece->GetTransform()->Position() - dispenser->GetTransform()->Position()).magnitude(), 0.02f);
    EXPECT_TRUE(Workbench::IsSpare(*piece));
    world.Step(Frame);
    // An emptied reference and an object waiting to be destroyed both count as removed.
    EXPECT_TRUE(!fresh || fresh->IsDestroyPending()) << "the block handed out meanwhile made room for it";
    int inRack = 0;
    // Searches the world by tag and not through the dispenser, so a leftover block that the
    // dispenser no longer refers to is counted too.
    for (const engine::GameObject* block : world.FindGameObjectsWithTag("BlockItem")) {
        inRack += !block->IsDestroyPending() &&
                  (block->GetTransform()->Position() - dispenser->GetTransform()->Position()).magnitude() < 0.05f;
    }
    EXPECT_EQ(inRack, 1) << "one block in the rack, not two";
}

// Takes two pictures of one tower, first with highlight, spares and workbench present, then with
// them out of the way, and expects identical pixels.
TEST_F(WorkbenchTest, TheLevelsPictureShowsTheTowerAloneAsItStands) {
    world.AddSystem<engine::Renderer>();
    Spawner* dispenser = mode->blockDispenser.Get();
    ASSERT_TRUE(dispenser && dispenser->currentSpawn);
    engine::GameObject* piece = dispenser->currentSpawn.Get();
    const engine::Vector3 at = piece->GetTransform()->Position();
    ASSERT_TRUE(HandDownOnto(at));
    hands->grip = true;
    world.StepFor(0.1f, Frame);
    const engine::Vector3 place = MainScene::TableTop + engine::Vector3{0.0f, 0.016f, 0.0f};
    // Up, across, then down, so the carried block is not dragged sideways through the rack or
    // along the table.
    ASSERT_TRUE(HandTo(at + engine::Vector3{0.0f, 0.1f, 0.0f}));
    ASSERT_TRUE(HandTo(place + engine::Vector3{0.0f, 0.1f, 0.0f}));
    ASSERT_TRUE(HandTo(place));
    // The hand rests before it opens, so the block is set down and not thrown; the longer wait
    // after the release lets it settle.
    world.StepFor(0.4f, Frame);
    hands->grip = false;
    world.StepFor(0.6f, Frame);
    // Five centimetres above the block the hand still lights it without holding it. The first
    // picture needs that highlight, or leaving it out would prove nothing.
    ASSERT_TRUE(HandTo(place + engine::Vector3{0.0f, 0.05f, 0.0f}));
    world.StepFor(0.3f, Frame);
    ASSERT_EQ(right->hoveredObject(), piece->GetComponent<GrabInteractable>()) << "the block is lit under the hand";
    ASSERT_TRUE(mode->targetDispenser && mode->targetDispenser->currentSpawn) << "a spare bear on its stand";

    auto* camera = world.FindObjectOfType<LevelCamera>();
    ASSERT_NE(camera, nullptr);
    const auto photo = camera->TakeAPhoto();
    ASSERT_TRUE(photo);

    // The same tower with nothing else about: the hand gone from it, no menu, spares or workbench.
    ASSERT_TRUE(HandTo(place + engine::Vector3{0.25f, 0.3f, -0.1f}));
    world.StepFor(0.2f, Frame);
    ASSERT_EQ(right->hoveredObject(), nullptr);
    // A name that is not found is passed over.
    for (const char* name : {"MenuBar", "PieceTray", "Spawner", "TargetSpawner"}) {
        if (engine::GameObject* object = world.Find(name)) object->SetActive(false);
    }
    // The dispensers' current spawns are hidden one by one, except the placed block, which is the
    // tower itself.
    for (Spawner* d : {mode->blockDispenser.Get(), mode->targetDispenser.Get()}) {
        if (d->currentSpawn && d->currentSpawn.Get() != piece) d->currentSpawn->SetActive(false);
    }
    const auto alone = camera->TakeAPhoto();
    ASSERT_TRUE(alone);
    // Equal sizes come first, because the loop below indexes both pictures by the first one's
    // length.
    ASSERT_EQ(photo->picture.pixels.size(), alone->picture.pixels.size());
    size_t differing = 0;
    // Counts differing values with no tolerance, so a failure tells how much differs; the block
    // must not move between the pictures.
    for (size_t i = 0; i < photo->picture.pixels.size(); ++i)
        differing += photo->picture.pixels[i] != alone->picture.pixels[i];
    EXPECT_EQ(differing, 0u) << "the picture holds the tower and nothing else";
}

// Being a spare follows where the block was last put: in the tray it becomes one, and taken out to
// the table it stops being one.
TEST_F(WorkbenchTest, APieceLaidInTheTrayIsASpareUntilItIsTakenOut) {
    ASSERT_NE(mode, nullptr);
    Spawner* dispenser = mode->blockDispenser.Get();
    ASSERT_TRUE(dispenser && dispenser->currentSpawn);
    engine::GameObject* piece = dispenser->currentSpawn.Get();
    const engine::Vector3 at = piece->GetTransform()->Position();
    ASSERT_TRUE(HandDownOnto(at));
    hands->grip = true;
    world.StepFor(0.1f, Frame);
    ASSERT_NE(right->interactedObject(), nullptr);

    // Into the tray, let go just above its floor.
    const engine::Vector3 tray = Workbench::TrayPosition;
    ASSERT_TRUE(HandTo(at + engine::Vector3{0.0f, 0.1f, 0.0f}));
    ASSERT_TRUE(HandTo(tray + engine::Vector3{0.0f, 0.1f, 0.0f}));
    ASSERT_TRUE(HandTo(tray + engine::Vector3{0.0f, 0.02f, 0.0f}));
    world.StepFor(0.4f, Frame);
    hands->grip = false;
    world.StepFor(0.6f, Frame);
    ASSERT_EQ(right->interactedObject(), nullptr);
    EXPECT_TRUE(Workbench::IsSpare(*piece)) << "lying in the tray";

    // Out again onto the table.
    const engine::Vector3 inTray = piece->GetTransform()->Position();
    ASSERT_TRUE(HandDownOnto(inTray));
    hands->grip = true;
    world.StepFor(0.1f, Frame);
    ASSERT_NE(right->interactedObject(), nullptr);
    const engine::Vector3 table = MainScene::TableTop + engine::Vector3{0.0f, 0.02f, -0.1f};
    // Lifted clear of the tray first, then moved across and lowered, as on the way in.
    ASSERT_TRUE(HandTo(inTray + engine::Vector3{0.0f, 0.12f, 0.0f}));
    ASSERT_TRUE(HandTo(table + engine::Vector3{0.0f, 0.1f, 0.0f}));
    ASSERT_TRUE(HandTo(table));
    world.StepFor(0.4f, Frame);
    hands->grip = false;
    world.StepFor(0.6f, Frame);
    EXPECT_FALSE(Workbench::IsSpare(*piece)) << "out of the tray it is part of the build";

    // Leaving the page takes the spares back; what was built stays until a match clears the table.
    ASSERT_TRUE(HandTo(tray + engine::Vector3{0.0f, 0.1f, 0.0f}));
    // References instead of the raw pointer, because leaving the page may destroy both objects
    // before they are checked.
    const engine::Ref<engine::GameObject> built(piece);
    const engine::Ref<engine::GameObject> inRack = dispenser->currentSpawn;
    ASSERT_TRUE(inRack);
    // The block lies on the table and was just found not to be a spare, so it is marked directly;
    // this spares a third carry to the tray.
    Workbench::MarkSpare(*piece, true);
    MenuBar::Instance(world)->ShowMainMenuPanel();
    world.StepFor(0.1f, Frame);
    EXPECT_TRUE(!inRack || inRack->IsDestroyPending());
    EXPECT_TRUE(!built || built->IsDestroyPending()) << "a spare from the tray is taken back";
}

}  // namespace
}  // namespace tower
