#pragma once
// A box, centred on Center(), Size() metres along the object's local axes.

#include "Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    /// Metres, each > 0 (smaller values are raised to the minimum with a warning).
    Vector3 Size() const { return size; }
    void SetSize(Vector3 value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    Vector3 LocalClosestPoint(Vector3 p, Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    Vector3 size = Vector3::one();
};

}  // namespace engine
