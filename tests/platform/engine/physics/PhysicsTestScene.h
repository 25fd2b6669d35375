/*
 * Helpers build boxes, balls and a floor from a position, size and mass, and ContactRecorder logs
 * the contact calls made on its object. A test adds the recorder, steps the world by Frame and
 * compares the log. Mass decides whether a shape moves: above zero it gets a Rigidbody, otherwise
 * it stays a bare collider.
 */
#pragma once
// Small scenes and a recording component shared by the physics tests.

#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace engine::testing {

inline constexpr float Frame = 0.02f;

/// Writes down every contact call it gets, as "<kind> <other object's name>".
class ContactRecorder final : public Component {
public:
    std::vector<std::string> events;
    // Copies of the enter events in order of arrival, kept so that contacts and velocities can be
    // checked after stepping.
    std::vector<Collision> collisionEnters;

    void OnTriggerEnter(Collider* other) override { events.push_back("trigger enter " + other->Name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("trigger exit " + other->Name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("collision enter " + c.gameObject->Name());
        collisionEnters.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("collision exit " + c.gameObject->Name()); }
};

inline GameObject* MakeBox(World& world, const std::string& name, Vector3 position, Vector3 size, float mass = 0.0f,
                           bool trigger = false) {
    GameObject* o = world.CreateGameObject(name);
    o->GetTransform()->SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    // Boxes default to no mass and so stay fixed, whereas balls default to 1 and fall.
    if (mass > 0.0f) o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
}

inline GameObject* MakeBall(World& world, const std::string& name, Vector3 position, float radius, float mass = 1.0f) {
    GameObject* o = world.CreateGameObject(name);
    o->GetTransform()->SetPosition(position);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    if (mass > 0.0f) o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
}

/// A static floor whose top face is at y = 0.
inline GameObject* MakeGround(World& world) {
    // The box is 1 high and centred at -0.5, so its top is -0.5 + 0.5 = 0.
    return MakeBox(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
}

}  // namespace engine::testing
