#pragma once
// A ball of Radius() metres around Center().

#include "Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    /// Metres, > 0 (smaller values are raised to the minimum with a warning).
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    Vector3 LocalClosestPoint(Vector3 p, Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    float radius = 0.5f;
};

}  // namespace engine
