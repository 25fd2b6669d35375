/*
 * Declares the settings, the state of a grab and the steps that link them. Settings are public
 * fields with matching properties, and most are read afresh whenever they are used, so a change
 * can take effect during a hold. The private state is filled by OnSelectEnter, advanced by Update
 * and consumed by OnSelectExit and LateUpdate. The target pose describes the body's centre of mass
 * and rotation, and the different movement types work towards that same target.
 */
#pragma once
// An interactable with a rigid body that follows the grabbing hand (eased in, optionally
// smoothed) and is thrown on release with a weighted average of the hand's recent velocity.

#include <array>
#include <functional>

#include "Interactable.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace tower {

class GrabInteractable : public Interactable {
public:
    static constexpr float k_DefaultTighteningAmount = 0.5f;
    static constexpr float k_DefaultSmoothingAmount = 5.0f;
    // Share of the body's current velocity kept in each velocity tracking step before the
    // correction is added.
    static constexpr float k_VelocityPredictionFactor = 0.6f;
    // Scales the angular correction so that one step closes slightly less than the whole remaining
    // angle.
    static constexpr float k_AngularVelocityDamping = 0.95f;
    // Also limits how far back a throw can look: at 90 frames a second 20 samples span about 0.22
    // seconds, less than the default window of 0.25, while at 60 they span about 0.33.
    static constexpr int k_ThrowSmoothingFrameCount = 20;
    static constexpr float k_DefaultAttachEaseInTime = 0.15f;
    static constexpr float k_DefaultThrowSmoothingDuration = 0.25f;
    static constexpr float k_DefaultThrowVelocityScale = 1.5f;
    static constexpr float k_DefaultThrowAngularVelocityScale = 0.25f;

    /// Weight of a sample by its freshness (1 now, 0 at the window's edge).
    using Curve = std::function<float(float)>;
    /// Two keys at time 1 (values 1 and 0): every sample inside the window weighs 1.
    static float DefaultThrowCurve(float t) { return t <= 1.0f ? 1.0f : 0.0f; }

    // Settings.
    engine::Transform* m_AttachTransform = nullptr;
    float m_AttachEaseInTime = k_DefaultAttachEaseInTime;  ///< seconds, 0 disables the ease
    MovementType m_MovementType = MovementType::Kinematic;
    bool m_TrackPosition = true;
    bool m_SmoothPosition = false;
    // Multiplied by the frame time to give the fraction of the gap closed, so 5 at 0.02 seconds
    // closes a tenth.
    float m_SmoothPositionAmount = k_DefaultSmoothingAmount;
    // Fraction of the remaining gap closed on top of that in every smoothed frame; 1 removes the
    // lag altogether.
    float m_TightenPosition = k_DefaultTighteningAmount;  ///< 0..1
    bool m_TrackRotation = true;
    bool m_SmoothRotation = false;
    float m_SmoothRotationAmount = k_DefaultSmoothingAmount;
    float m_TightenRotation = k_DefaultTighteningAmount;  ///< 0..1
    bool m_ThrowOnDetach = true;
    // Sample ages are divided by this, so it must be greater than zero.
    float m_ThrowSmoothingDuration = k_DefaultThrowSmoothingDuration;  ///< seconds
    Curve m_ThrowSmoothingCurve = DefaultThrowCurve;
    // Applied to the averaged hand velocity, so by default a hand moving at 2 throws at 3.
    float m_ThrowVelocityScale = k_DefaultThrowVelocityScale;
    float m_ThrowAngularVelocityScale = k_DefaultThrowAngularVelocityScale;
    // Can only add gravity on release; a body that had gravity at Awake gets it back even when
    // this is false.
    bool m_GravityOnDetach = false;
    // When false, the object stays without a parent after release.
    bool m_RetainTransformParent = true;
    /// The body that moves; the object's own when left empty.
    engine::Rigidbody* m_RigidBody = nullptr;

    // The settings as properties; a change of movementType while held applies at the next release.
    engine::Transform* attachTransform() const { return m_AttachTransform; }
    // The pose relative to the hand is computed on grabbing, so a change during a hold counts from
    // the next grab.
    void setAttachTransform(engine::Transform* value) { m_AttachTransform = value; }
    float attachEaseInTime() const { return m_AttachEaseInTime; }
    void setAttachEaseInTime(float value) { m_AttachEaseInTime = value; }
    MovementType movementType() const { return m_MovementType; }
    void setMovementType(MovementType value) { m_MovementType = value; }
    bool trackPosition() const { return m_TrackPosition; }
    void setTrackPosition(bool value) { m_TrackPosition = value; }
    bool smoothPosition() const { return m_SmoothPosition; }
    void setSmoothPosition(bool value) { m_SmoothPosition = value; }
    float smoothPositionAmount() const { return m_SmoothPositionAmount; }
    void setSmoothPositionAmount(float value) { m_SmoothPositionAmount = value; }
    float tightenPosition() const { return m_TightenPosition; }
    void setTightenPosition(float value) { m_TightenPosition = value; }
    bool trackRotation() const { return m_TrackRotation; }
    void setTrackRotation(bool value) { m_TrackRotation = value; }
    bool smoothRotation() const { return m_SmoothRotation; }
    void setSmoothRotation(bool value) { m_SmoothRotation = value; }
    float smoothRotationAmount() const { return m_SmoothRotationAmount; }
    void setSmoothRotationAmount(float value) { m_SmoothRotationAmount = value; }
    float tightenRotation() const { return m_TightenRotation; }
    void setTightenRotation(float value) { m_TightenRotation = value; }
    bool throwOnDetach() const { return m_ThrowOnDetach; }
    void setThrowOnDetach(bool value) { m_ThrowOnDetach = value; }
    float throwSmoothingDuration() const { return m_ThrowSmoothingDuration; }
    void setThrowSmoothingDuration(float value) { m_ThrowSmoothingDuration = value; }
    float throwVelocityScale() const { return m_ThrowVelocityScale; }
    void setThrowVelocityScale(float value) { m_ThrowVelocityScale = value; }
    float throwAngularVelocityScale() const { return m_ThrowAngularVelocityScale; }
    void setThrowAngularVelocityScale(float value) { m_ThrowAngularVelocityScale = value; }
    bool gravityOnDetach() const { return m_GravityOnDetach; }
    void setGravityOnDetach(bool value) { m_GravityOnDetach = value; }
    bool retainTransformParent() const { return m_RetainTransformParent; }
    void setRetainTransformParent(bool value) { m_RetainTransformParent = value; }

    // Null while nothing holds the object.
    Interactor* selectingInteractor() const;
    MovementType currentMovementType() const { return m_CurrentMovementType; }
    // Where the centre of mass should be, in world space.
    engine::Vector3 targetWorldPosition() const { return m_TargetWorldPosition; }
    engine::Quaternion targetWorldRotation() const { return m_TargetWorldRotation; }
    // Set on release when throwing is enabled and kept until the next grab resets it to zero.
    engine::Vector3 detachVelocity() const { return m_DetachVelocity; }
    engine::Vector3 detachAngularVelocity() const { return m_DetachAngularVelocity; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void OnSelectEnter(Interactor* interactor) override;
    void OnSelectExit(Interactor* interactor) override;
    void ProcessInteractable() override;

    /// Moves the object to the pose of `teleportTransform` at once.
    void Teleport(const engine::Transform* teleportTransform);
    // The interactor must not be null, and the result depends on the relative pose stored by the
    // latest grab.
    engine::Vector3 GetWorldAttachPosition(const Interactor* interactor) const;
    engine::Quaternion GetWorldAttachRotation(const Interactor* interactor) const;

    /// The average of a sample ring, newest first, weighted by the throw curve.
    engine::Vector3 GetSmoothedVelocityValue(const std::array<engine::Vector3, k_ThrowSmoothingFrameCount>& frames) const;

private:
    void UpdateInteractorLocalPose(const Interactor* interactor);
    void UpdateTarget(float timeDelta);
    void UpdateThrowSmoothing(const Interactor* interactor);
    void PerformVelocityTrackingUpdate(float timeDelta);
    void PerformKinematicUpdate();
    void PerformInstantaneousUpdate();

    bool m_WasKinematic = false;
    bool m_UsedGravity = false;
    // Not owned; recorded when a free object is grabbed and used on release if the parent is to be
    // retained.
    engine::Transform* m_OriginalSceneParent = nullptr;
    engine::Ref<Interactor> m_SelectingInteractor;
    // Offset from the hand's attach point to the wanted centre of mass, in the attach point's
    // axes.
    engine::Vector3 m_InteractorLocalPosition;
    engine::Quaternion m_InteractorLocalRotation;
    engine::Vector3 m_TargetWorldPosition;
    engine::Quaternion m_TargetWorldRotation;
    // Seconds of easing done so far; once past m_AttachEaseInTime, the target follows the hand
    // directly or with smoothing.
    float m_CurrentAttachEaseTime = 0.0f;
    // The type in effect for the current grab, kept apart from the setting because the body's
    // kinematic state is chosen from it on grabbing.
    MovementType m_CurrentMovementType = MovementType::Kinematic;
    // Makes LateUpdate apply a throw once per release.
    bool m_DetachInLateUpdate = false;
    engine::Vector3 m_DetachVelocity;
    engine::Vector3 m_DetachAngularVelocity;
    // Next slot to write, from 0 to 19; the newest sample is in the slot before it, wrapping
    // round.
    int m_ThrowSmoothingCurrentFrame = 0;
    // Shares its index with the two velocity arrays below, so the three must be written and
    // cleared together.
    std::array<float, k_ThrowSmoothingFrameCount> m_ThrowSmoothingFrameTimes{};
    std::array<engine::Vector3, k_ThrowSmoothingFrameCount> m_ThrowSmoothingVelocityFrames{};
    std::array<engine::Vector3, k_ThrowSmoothingFrameCount> m_ThrowSmoothingAngularVelocityFrames{};
    // The hand's attach pose at the previous sample, from which the next velocities are measured.
    engine::Vector3 m_LastPosition;
    engine::Quaternion m_LastRotation;
};

}  // namespace tower
