#pragma once
// A test world with a scripted headset, physics, the headset input handler and two hands.

#include <memory>
#include <string>

#include "interaction/Interactable.h"
#include "interaction/Interactor.h"
#include "interaction/OculusInputHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/xr/Headset.h"
#include "platform/xr/ScriptedHeadset.h"

namespace tower::testing {

inline constexpr float Frame = 0.02f;  // one fixed step per frame

struct InteractionWorld {
    engine::World world;
    xr::ScriptedHeadset* script = nullptr;
    xr::Headset* headset = nullptr;
    OculusInputHandler* input = nullptr;
    Interactor* right = nullptr;
    Interactor* left = nullptr;

    InteractionWorld() {
        auto source = std::make_unique<xr::ScriptedHeadset>();
        script = source.get();
        headset = world.AddSystem<xr::Headset>(std::move(source));
        world.GetOrAddSystem<engine::PhysicsWorld>();
        input = world.CreateGameObject("Input")->AddComponent<OculusInputHandler>();
        right = MakeHand("CustomHandRight", InputHandler::ControllerType::Right, {0.3f, 1.0f, 0.0f});
        left = MakeHand("CustomHandLeft", InputHandler::ControllerType::Left, {-0.3f, 1.0f, 0.0f});
    }

    Interactor* MakeHand(const std::string& name, InputHandler::ControllerType controller, engine::Vector3 position) {
        engine::World::ConstructionScope scope(world);
        engine::GameObject* hand = world.CreateGameObject(name);
        hand->GetTransform()->SetPosition(position);
        auto* body = hand->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* volume = hand->AddComponent<engine::SphereCollider>();
        volume->SetRadius(0.1f);
        volume->SetIsTrigger(true);
        auto* interactor = hand->AddComponent<Interactor>();
        interactor->m_controller = controller;
        interactor->m_grabVolumes = {volume};
        interactor->m_gripTransform = hand->GetTransform();
        interactor->m_AttachTransform = hand->GetTransform();
        return interactor;
    }

    /// A free box of 10 cm at `position`, with component T on it.
    template <class T>
    T* MakeBox(const std::string& name, engine::Vector3 position, bool withBody = true) {
        engine::World::ConstructionScope scope(world);
        engine::GameObject* box = world.CreateGameObject(name);
        box->GetTransform()->SetPosition(position);
        if (withBody) box->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        box->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        return box->AddComponent<T>();
    }

    xr::Hand HandOf(const Interactor* interactor) const {
        return interactor->m_controller == InputHandler::ControllerType::Left ? xr::Hand::Left : xr::Hand::Right;
    }

    /// Sets the grip, then runs frames until the interactor's physics step has read it.
    void Grip(Interactor* interactor, float value) {
        script->SetHandTrigger(HandOf(interactor), value);
        world.Step(Frame);
        world.Step(Frame);
    }

    /// A point out of the reach of the interactor's grab volume, so only Touch() makes contact.
    static engine::Vector3 Beside(const Interactor* interactor) {
        return interactor->GetTransform()->Position() + engine::Vector3{0.0f, 0.3f, 0.0f};
    }

    /// Contact of the interactable's collider with the interactor's grab volume.
    void Touch(Interactor* interactor, Interactable* interactable) {
        interactor->OnTriggerEnter(interactable->GetComponent<engine::Collider>());
    }
};

}  // namespace tower::testing
