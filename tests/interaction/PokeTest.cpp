// Fingertip pokes through real physics: a kinematic fingertip moved in steps against trigger
// controls on the "Button" layer, whose faces look along -z.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "interaction/Fingertip.h"
#include "interaction/HandEvents.h"
#include "interaction/InteractableButton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

using namespace tower;
using engine::Vector3;

namespace {

constexpr float Frame = 0.02f;
constexpr float Step = 0.005f;  ///< metres the finger moves a frame (0.25 m/s)

// A world with physics and one left-hand fingertip, waiting at z = -0.1 on the side the control
// faces look to. Controls are added by the test and presses are collected through HandEvents.
struct PokeWorld {
    engine::World world;
    engine::Transform* tip = nullptr;
    std::vector<std::string> presses;  ///< "hand control" as HandEvents tells them

    PokeWorld() {
        world.AddSystem<engine::PhysicsWorld>();
        engine::World::ConstructionScope scope(world);
        engine::GameObject* finger = world.CreateGameObject("tip");
        finger->GetTransform()->SetPosition({0.0f, 0.0f, -0.1f});
        // Kinematic, so forces and gravity leave the finger alone and only MoveTo changes its
        // position.
        finger->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* sphere = finger->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.012f);
        sphere->SetIsTrigger(true);
        finger->AddComponent<Fingertip>()->hand = xr::Hand::Left;
        tip = finger->GetTransform();
        // The handler captures this, so a PokeWorld must stay where it was built; a copy or move
        // would leave the handler writing to the old object.
        HandEvents::Of(world).onPress.Add(
            [this](xr::Hand hand, const std::string& id) { presses.push_back((hand == xr::Hand::Left ? "left " : "right ") + id); });
    }

    // Builds a trigger box 0.02 deep, whose face lies 0.01 before its centre. For a control at z =
    // 0, the fingertip of radius 0.012 begins to touch when its centre reaches z = -0.022.
    InteractableButton* Control(const std::string& name, Vector3 at) {
        engine::World::ConstructionScope scope(world);
        engine::GameObject* object = world.CreateGameObject(name);
        object->SetLayer(engine::NameToLayer("Button"));
        object->GetTransform()->SetPosition(at);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({0.1f, 0.05f, 0.02f});
        box->SetIsTrigger(true);
        return object->AddComponent<InteractableButton>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(Frame);
    }
    /// Moves the finger along z to `z` at the finger's pace, a frame a step.
    void MoveTo(float z) {
        // The tolerance ends the loop despite rounding in the position. A finger already at the
        // target runs no frame at all.
        while (std::abs(tip->Position().z - z) > 1e-4f) {
            const float from = tip->Position().z;
            // Moves at most 0.005 a frame, and the last step is just the rest of the way. Going
            // from -0.1 to -0.005 takes 19 frames. Contact with a control lasts over 0.044 of
            // travel, so the finger cannot jump through it between two frames.
            const float next = from + std::clamp(z - from, -Step, Step);
            tip->SetPosition({0.0f, 0.0f, next});
            world.Step(Frame);
        }
    }
};

}  // namespace

// Each case plays one finger movement and compares the complete list of presses, so an extra press
// fails as surely as a missing one.
TEST(Poke, OnePokePressesOneControlOnceAndOnlyFromTheFace) {
    struct Case {
        const char* name;
        std::function<void(PokeWorld&)> act;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {"in and held and out",
         [](PokeWorld& w) {
             w.Control("A", {0, 0, 0});
             w.Frames(5);
             w.MoveTo(-0.005f);
             // 50 frames are one second of holding still inside the control, which must not repeat
             // the press.
             w.Frames(50);
             w.MoveTo(-0.1f);
         },
         {"left A"}},
        {"two pokes, re-armed between",
         [](PokeWorld& w) {
             w.Control("A", {0, 0, 0});
             w.Frames(5);
             w.MoveTo(0.0f);
             w.MoveTo(-0.1f);
             // 20 frames, or 0.4 seconds, away from the control let it arm again before the second
             // poke.
             w.Frames(20);
             w.MoveTo(0.0f);
             w.MoveTo(-0.1f);
         },
         {"left A", "left A"}},
        {"pushed through and pulled back",
         [](PokeWorld& w) {
             w.Control("A", {0, 0, 0});
             w.Frames(5);
             // Goes in through the face and out at the back. The way home enters from behind and
             // must add no press.
             w.MoveTo(0.1f);
             w.Frames(20);
             w.MoveTo(-0.1f);
         },
         {"left A"}},
        {"appearing under the finger waits for it to leave",
         [](PokeWorld& w) {
             InteractableButton* a = w.Control("A", {0, 0, 0});
             // Hidden before the finger arrives, then shown with the finger at its centre. The
             // second of waiting must give no press; the one expected comes from the last
             // approach, after the finger has left.
             a->GetGameObject()->SetActive(false);
             w.Frames(5);
             w.MoveTo(0.0f);
             w.Frames(5);
             a->GetGameObject()->SetActive(true);
             w.Frames(50);
             w.MoveTo(-0.1f);
             w.Frames(20);
             w.MoveTo(0.0f);
         },
         {"left A"}},
        {"two controls in one place",
         [](PokeWorld& w) {
             w.Control("A", {0, 0, 0});
             // B lies 0.005 deeper, so the finger touches A at z = -0.022 and B at -0.017. It ends
             // beyond both faces, yet one poke may press only the control reached first.
             w.Control("B", {0, 0, 0.005f});
             w.Frames(5);
             w.MoveTo(0.01f);
             w.MoveTo(-0.1f);
         },
         {"left A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PokeWorld w;
        c.act(w);
        EXPECT_EQ(w.presses, c.presses);
    }
}
