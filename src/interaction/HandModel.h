#pragma once
// Our own simple hand: a palm and five jointed fingers of boxes, the interactor with its grab
// volume, solid knuckle colliders that grow in when a fist is made, and the index fingertip
// collider that presses menu buttons ("coll:b_r_index3" / "coll_hands:b_l_index3").

#include <string_view>

#include "platform/xr/Controller.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tower {

class Hand;

namespace HandModel {

inline constexpr std::string_view RightFingertipName = "coll:b_r_index3";
inline constexpr std::string_view LeftFingertipName = "coll_hands:b_l_index3";
inline constexpr float GrabVolumeRadius = 0.07f;  ///< metres
inline constexpr float FingertipRadius = 0.012f;  ///< metres

/// Puts the model, the Interactor and the Hand on a tracked hand object ("CustomHandRight" ...).
Hand* Equip(engine::World& world, engine::GameObject& handObject, xr::Hand hand);

}  // namespace HandModel

}  // namespace tower
