#pragma once
// One hit of a ray against a collider.

#include "../math/Vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;        ///< world, metres
    Vector3 normal;       ///< unit surface normal at the hit
    float distance = 0;   ///< metres along the ray
};

}  // namespace engine
