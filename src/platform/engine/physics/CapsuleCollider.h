#pragma once
// A capsule around Center(): Height() metres end to end (caps included) along the local axis
// Direction() (0 = x, 1 = y, 2 = z), Radius() metres thick.

#include "Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    /// Metres, > 0.
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Metres end to end; a height below twice the radius gives a ball.
    float Height() const { return height; }
    void SetHeight(float value);
    int Direction() const { return direction; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    Vector3 LocalClosestPoint(Vector3 p, Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    /// Radius and half the straight part, with the scale applied.
    void Scaled(Vector3 scale, float& scaledRadius, float& halfSegment) const;

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
