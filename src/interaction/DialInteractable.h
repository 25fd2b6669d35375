#pragma once
// A grabbed knob that turns about one local axis between 0 and a maximum angle, following the
// hand's twist or pointing toward the hand, continuous or in steps.

#include <memory>

#include "Interactable.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class AudioClip;
class Rigidbody;
class Transform;
}  // namespace engine

namespace tower {

class DialInteractable : public Interactable {
public:
    enum class InteractionType : int { ControllerRotation = 0, ControllerPull = 1 };
    using DialTurnedAngleEvent = engine::Event<float>;
    using DialTurnedStepEvent = engine::Event<int>;
    using DialChangedEvent = engine::Event<DialInteractable*>;

    InteractionType DialType = InteractionType::ControllerRotation;
    engine::Rigidbody* RotatingRigidbody = nullptr;
    engine::Vector3 LocalRotationAxis{0.0f, 1.0f, 0.0f};
    engine::Vector3 LocalAxisStart{1.0f, 0.0f, 0.0f};
    float RotationAngleMaximum = 360.0f;  ///< degrees
    int Steps = 0;
    bool SnapOnRelease = true;
    std::shared_ptr<engine::AudioClip> SnapAudioClip;
    DialTurnedAngleEvent OnDialAngleChanged;
    DialTurnedStepEvent OnDialStepChanged;
    DialChangedEvent OnDialChanged;

    float CurrentAngle() const { return m_CurrentAngle; }
    int CurrentStep() const { return m_CurrentStep; }

    /// A raw angle in 0..360 brought into 0..maximum by the nearer end.
    static float ClampToRange(float angle, float maximum);

    void Start() override;
    void OnSelectEnter(Interactor* interactor) override;
    void OnSelectExit(Interactor* interactor) override;
    void ProcessInteractable() override;

private:
    void PlaySnap() const;
    void ApplyRotation(const engine::Quaternion& rotation);

    engine::Ref<Interactor> m_GrabbingInteractor;
    engine::Quaternion m_GrabbedRotation;
    engine::Vector3 m_StartingWorldAxis;
    float m_CurrentAngle = 0.0f;
    int m_CurrentStep = 0;
    float m_StepSize = 0.0f;
    engine::Ref<engine::Transform> m_SyncTransform;
    engine::Ref<engine::Transform> m_OriginalTransform;
};

}  // namespace tower
