#pragma once
// A grabbed object that slides along one of its local axes between two end points (a slider or
// drawer), continuous or in steps, optionally gliding back to its start when let go.

#include <memory>

#include "Interactable.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class AudioClip;
class Rigidbody;
}  // namespace engine

namespace tower {

class AxisDragInteractable : public Interactable {
public:
    using DragDistanceEvent = engine::Event<float>;
    using DragStepEvent = engine::Event<int>;

    engine::Rigidbody* MovingRigidbody = nullptr;
    engine::Vector3 LocalAxis{1.0f, 0.0f, 0.0f};
    float AxisLength = 1.0f;  ///< metres
    int Steps = 0;
    bool SnapOnlyOnRelease = true;
    bool ReturnOnFree = false;
    float ReturnSpeed = 1.0f;  ///< metres per second
    std::shared_ptr<engine::AudioClip> SnapAudioClip;
    DragDistanceEvent OnDragDistance;
    DragStepEvent OnDragStep;

    int CurrentStep() const { return m_CurrentStep; }
    engine::Vector3 StartPoint() const { return m_StartPoint; }
    engine::Vector3 EndPoint() const { return m_EndPoint; }

    void Start() override;
    void OnSelectEnter(Interactor* interactor) override;
    void OnSelectExit(Interactor* interactor) override;
    void ProcessInteractable() override;

private:
    void PlaySnap() const;

    engine::Vector3 m_EndPoint;
    engine::Vector3 m_StartPoint;
    engine::Vector3 m_GrabbedOffset;
    int m_CurrentStep = 0;
    engine::Ref<Interactor> m_GrabbingInteractor;
    float m_StepLength = 0.0f;
};

}  // namespace tower
