#pragma once
// Each fingertip press of a control, with the hand that made it, for whoever listens (the trace).
// One per World.

#include <string>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/xr/Controller.h"

namespace tower {

class HandEvents final : public engine::WorldSystem {
public:
    /// The hand and the control's object name.
    engine::Event<xr::Hand, const std::string&> onPress;

    static HandEvents& Of(engine::World& world) { return *world.GetOrAddSystem<HandEvents>(); }
};

}  // namespace tower
