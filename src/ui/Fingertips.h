#pragma once
// Which colliders press the fingertip buttons: the index fingertips of the avatar hands.

#include <string_view>

namespace tower {

inline bool IsFingertip(std::string_view colliderObjectName) {
    return colliderObjectName.find("coll:b_r_index3") != std::string_view::npos ||
           colliderObjectName.find("coll_hands:b_l_index3") != std::string_view::npos;
}

}  // namespace tower
