#pragma once
// What a component is told about a touch between two solid colliders.

#include <vector>

#include "../math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vector3 point;   ///< world, metres
    Vector3 normal;  ///< unit, from the other collider towards the receiver
};

struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    Rigidbody* rigidbody = nullptr;   ///< the other collider's body, null when static
    GameObject* gameObject = nullptr; ///< the other collider's object
    std::vector<ContactPoint> contacts;  ///< empty on exit
    Vector3 relativeVelocity;         ///< other's velocity minus the receiver's, m/s
};

}  // namespace engine
