// Per physics step cost of a hand's interactor with a held grab interactable, beside the cost of
// a bare physics step of the same world without them.

#include <benchmark/benchmark.h>

#include <memory>

#include "interaction/GrabInteractable.h"
#include "interaction/Interactor.h"
#include "interaction/OculusInputHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/xr/Headset.h"
#include "platform/xr/ScriptedHeadset.h"

namespace {

constexpr float Step = 0.02f;  // one fixed step per frame

// Holds the same box, headset and input handler with or without the hand, so the two benchmarks
// differ only by the hand and the interactable on the box. The raw pointers refer to objects
// handed over to or created in the world; interactor and held stay null without a hand.
struct BenchWorld {
    engine::World world;
    xr::ScriptedHeadset* script = nullptr;
    tower::Interactor* interactor = nullptr;
    tower::GrabInteractable* held = nullptr;

    explicit BenchWorld(bool withHand) {
        engine::SetLogEnabled(false);
        auto source = std::make_unique<xr::ScriptedHeadset>();
        // The pointer has to be taken before the move below, which leaves source empty. It is how
        // the trigger is pressed later.
        script = source.get();
        world.AddSystem<xr::Headset>(std::move(source));
        world.AddSystem<engine::PhysicsWorld>();
        world.CreateGameObject("Input")->AddComponent<tower::OculusInputHandler>();
        {
            engine::World::ConstructionScope scope(world);
            engine::GameObject* box = world.CreateGameObject("box");
            box->GetTransform()->SetPosition({0.3f, 1.3f, 0.0f});
            box->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            box->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
            if (withHand) held = box->AddComponent<tower::GrabInteractable>();
        }
        if (withHand) {
            engine::World::ConstructionScope scope(world);
            engine::GameObject* hand = world.CreateGameObject("CustomHandRight");
            hand->GetTransform()->SetPosition({0.3f, 1.0f, 0.0f});
            hand->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            auto* volume = hand->AddComponent<engine::SphereCollider>();
            volume->SetRadius(0.1f);
            volume->SetIsTrigger(true);
            interactor = hand->AddComponent<tower::Interactor>();
            // The volume and transforms are assigned before the construction scope closes, and so
            // before the world first steps with this hand.
            interactor->m_grabVolumes = {volume};
            interactor->m_gripTransform = hand->GetTransform();
            interactor->m_AttachTransform = hand->GetTransform();
        }
        world.Step(Step);
        if (withHand) {
            // The contact is reported by hand because the shapes do not touch: the hand's sphere
            // reaches up to 1.0 + 0.1 = 1.1, while the box starts at 1.3 - 0.05 = 1.25.
            interactor->OnTriggerEnter(held->GetComponent<engine::Collider>());
            script->SetHandTrigger(xr::Hand::Right, 1.0f);
            world.Step(Step);
            world.Step(Step);
            // Stops the whole run if the grab did not take hold within the two steps, since the
            // timing would then not be that of a held object.
            if (interactor->interactedObject() != held) std::abort();
        }
    }

    // Moves the hand, when there is one, and then steps. Without a hand x has no effect.
    void Frame(float x) {
        if (interactor) interactor->GetTransform()->SetPosition({x, 1.0f, 0.0f});
        world.Step(Step);
    }
};

void Run(benchmark::State& state, bool withHand) {
    // Built outside the timed loop, so set-up and the grab do not count.
    BenchWorld w(withHand);
    float x = 0.3f;
    for (auto _ : state) {
        // Sweeps the hand from 0.3 to just past 0.6 in 1 mm steps, about 300 frames, then jumps
        // back. At 0.02 s a step that is 0.05 m/s. The sum is done without a hand too, so it costs
        // both runs the same.
        x = x > 0.6f ? 0.3f : x + 0.001f;
        w.Frame(x);
    }
}

void BareStep(benchmark::State& state) { Run(state, false); }
void HeldGrabStep(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeldGrabStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
