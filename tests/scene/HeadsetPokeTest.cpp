// The simulated headset's fingertip on the real menu, steered with the keys a player holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interaction/HandEvents.h"
#include "interaction/HandModel.h"
#include "interaction/InteractableButton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "scene/HandPlayer.h"
#include "scene/HandSteering.h"
#include "SteeredHand.h"
#include "scene/MainScene.h"
#include "ui/MenuBar.h"

namespace tower {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// The main scene in the simulated headset with a steered hand. The input system comes first
// because the hand is driven through it, and the hand is added once the scene stands. Sixty
// frames, one second of game time, pass before a test begins.
struct HeadsetMenu {
    engine::World world;
    engine::Input* input = nullptr;
    SteeredHand steered;

    HeadsetMenu() {
        input = world.AddSystem<engine::Input>();
        MainSceneDef def;
        def.backend.address = "https://127.0.0.1:9/";
        def.dataFolder = std::filesystem::temp_directory_path() / "blocktower-headset-poke-test";
        def.vrSim = true;
        MainScene::Build(world, def);
        steered.Add(world, input);
        Frames(60);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(Frame);
    }
    InteractableButton& Control(const std::string& name) {
        // Skips controls of the same name on hidden pages. When none shows, the failure is
        // recorded and some other button is returned to keep the reference valid, so the world
        // must hold at least one.
        for (InteractableButton* control : world.FindObjectsOfType<InteractableButton>()) {
            if (control->GetGameObject()->Name() == name && control->GetGameObject()->ActiveInHierarchy()) return *control;
        }
        ADD_FAILURE() << "no " << name << " shows";
        return *world.FindObjectOfType<InteractableButton>();
    }
    /// Steers the fingertip to `to` and waits there a moment.
    void FingertipTo(engine::Vector3 to) {
        steered.steering->steered = world.Find(std::string(HandModel::RightFingertipName))->GetTransform();
        steered.steering->target = to;
        // Gives the hand up to 600 frames, ten seconds of game time, and stops as soon as it
        // arrives.
        for (int i = 0; i < 600 && !steered.steering->AtTarget(); ++i) Frames(1);
        EXPECT_TRUE(steered.steering->AtTarget());
        Frames(20);
    }
};

TEST(HeadsetPoke, NewMatchOverSlotZeroActsAloneAndAPushThroughTogglesTheSlotOnce) {
    HeadsetMenu m;
    InteractableButton& newMatch = m.Control("NewMatch");
    ASSERT_TRUE(m.steered.hand->Poke(newMatch));
    for (int i = 0; i < 900 && m.steered.hand->Busy(); ++i) m.Frames(1);
    ASSERT_FALSE(m.steered.hand->Busy());
    EXPECT_EQ(m.steered.hand->GivenUp(), 0);
    // Compares the whole list, so a second press caused by the same poke would fail here.
    EXPECT_EQ(m.steered.presses, std::vector<std::string>{"NewMatch"}) << "slot 0 came up under the finger and waited";
    ASSERT_EQ(MenuBar::Instance(m.world)->ShownPanel(), "LoadMenuPanel");

    // Through slot 0 and out behind it, then pulled back out of the front.
    InteractableButton& slot = m.Control("Slot0Touch");
    const engine::Vector3 centre = slot.GetComponent<engine::BoxCollider>()->WorldCenter();
    // The slot's front is its local -Z, turned into the world by its rotation.
    const engine::Vector3 face = slot.GetTransform()->Rotation() * engine::Vector3{0.0f, 0.0f, -1.0f};
    // The path starts 0.06 before the centre, ends 0.05 behind it and comes back, so the finger
    // crosses the slot twice.
    m.FingertipTo(centre + face * 0.06f);
    m.FingertipTo(centre - face * 0.05f);
    m.FingertipTo(centre + face * 0.06f);
    // Two crossings, yet one Slot0Touch: pulling back out must not count as another press.
    EXPECT_EQ(m.steered.presses, (std::vector<std::string>{"NewMatch", "Slot0Touch"}));
}

}  // namespace
}  // namespace tower
