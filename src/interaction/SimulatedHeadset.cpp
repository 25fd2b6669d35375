#include "SimulatedHeadset.h"

#include <memory>

#include "DesktopControlsFromInput.h"
#include "HandModel.h"
#include "OculusInputHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/xr/CameraRig.h"
#include "platform/xr/DesktopHeadset.h"
#include "platform/xr/Headset.h"

namespace tower::SimulatedHeadset {

xr::DesktopHeadset& Install(engine::World& world) {
    // The keyboard must be polled before the headset reads it.
    engine::Input* input = world.GetOrAddSystem<engine::Input>();
    // Mouse-look: the window holds the cursor while it has focus.
    input->SetCursorCaptureWanted(true);
    // The callback keeps a pointer to the world's Input, which must therefore live as long as the
    // headset calls it.
    auto source = std::make_unique<xr::DesktopHeadset>([input] { return DesktopControlsFromInput(*input); });
    // Taken before the move below empties `source`; the world owns the headset, so the returned
    // reference is valid only while the world keeps it.
    xr::DesktopHeadset& desktop = *source;
    world.AddSystem<xr::Headset>(std::move(source));
    // An existing handler is reused, so no second one is added beside it.
    if (!OculusInputHandler::Instance(world)) world.CreateGameObject("InputHandler")->AddComponent<OculusInputHandler>();
    return desktop;
}

void EquipRig(engine::World& world, xr::CameraRig& rig) {
    for (const xr::Hand hand : {xr::Hand::Left, xr::Hand::Right}) {
        // A hand without an anchor is skipped, and the other is still equipped.
        if (engine::Transform* anchor = rig.ControllerAnchor(hand)) HandModel::Equip(world, *anchor->GetGameObject(), hand);
    }
}

}  // namespace tower::SimulatedHeadset
