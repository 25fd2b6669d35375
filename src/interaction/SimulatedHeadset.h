#pragma once
// The simulated-headset desktop mode: the headset fed from the keyboard and mouse, the headset
// input handler, and hands for a camera rig. Tests drive it by feeding engine::Input.

namespace engine {
class World;
}
namespace xr {
class CameraRig;
class DesktopHeadset;
}  // namespace xr

namespace tower {

class OculusInputHandler;

namespace SimulatedHeadset {

/// Adds the keyboard and mouse (when missing), the headset on them and an input handler
/// object. Call before the rig is built.
xr::DesktopHeadset& Install(engine::World& world);

/// Gives both hand objects of a rig ("CustomHandLeft"/"CustomHandRight") their models and interactors.
void EquipRig(engine::World& world, xr::CameraRig& rig);

}  // namespace SimulatedHeadset

}  // namespace tower
