#pragma once
// A grabbed wheel or crank that turns freely about one axis, following the hand around it;
// the turn accumulates without limit across grabs.

#include "Interactable.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace tower {

class RotationInteractable : public Interactable {
public:
    /// Must exist: the first rigid body of the object or its children when left empty.
    engine::Rigidbody* RotatingRigidbody = nullptr;
    /// The turning axis in the body's parent's axes.
    engine::Vector3 LocalRotationAxis{0.0f, 1.0f, 0.0f};

    float OutAngle() const { return outAngle; }

    void Start() override;
    void OnSelectEnter(Interactor* interactor) override;
    void OnSelectExit(Interactor* interactor) override;
    void ProcessInteractable() override;

private:
    engine::Vector3 ComputeToTransformProjected(const engine::Transform* x) const;
    void ComputeAngle(const Interactor* interactor);
    void ApplyTurn();

    engine::Quaternion start;
    float outAngle = 0.0f;  ///< degrees
    engine::Vector3 lastHandProjected;
    engine::Ref<Interactor> m_GrabbingInteractor;
    engine::Vector3 worldPlaneNormal;
};

}  // namespace tower
