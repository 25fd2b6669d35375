#pragma once
// A simulated headset hand the test steers with the keys and buttons a player holds, and the
// controls its fingertip pressed, in order.

#include <string>
#include <vector>

#include "interaction/HandEvents.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "scene/HandPlayer.h"
#include "scene/HandSteering.h"

namespace tower {

struct SteeredHand {
    HandSteering* steering = nullptr;
    HandPlayer* hand = nullptr;
    std::vector<std::string> presses;

    void Add(engine::World& world, engine::Input* input) {
        engine::GameObject* bot = world.CreateGameObject("Hands");
        steering = bot->AddComponent<HandSteering>();
        steering->input = input;
        hand = bot->AddComponent<HandPlayer>();
        hand->hands = steering;
        HandEvents::Of(world).onPress.Add([this](xr::Hand, const std::string& id) { presses.push_back(id); });
    }
};

}  // namespace tower
