#pragma once
// Animates a hand model from its controller (grip flex, pinch, pointing and thumbs-up from the
// near-touch sensors) and from what the interactor holds; makes the hand's solid colliders grow
// in over a second while a fist is made with nothing held.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/xr/Controller.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace tower {

class HandAnimator;
class HandPose;
class Interactor;

class Hand : public engine::Component {
public:
    static constexpr float THRESH_COLLISION_FLEX = 0.9f;
    static constexpr float INPUT_RATE_CHANGE = 20.0f;  ///< per second
    static constexpr float COLLIDER_SCALE_MIN = 0.01f;
    static constexpr float COLLIDER_SCALE_MAX = 1.0f;
    static constexpr float COLLIDER_SCALE_PER_SECOND = 1.0f;
    static constexpr const char* ANIM_LAYER_NAME_POINT = "Point Layer";
    static constexpr const char* ANIM_LAYER_NAME_THUMB = "Thumb Layer";
    static constexpr const char* ANIM_PARAM_NAME_FLEX = "Flex";
    static constexpr const char* ANIM_PARAM_NAME_POSE = "Pose";
    static constexpr float TRIGGER_DEBOUNCE_TIME = 0.05f;
    static constexpr float THUMB_DEBOUNCE_TIME = 0.15f;

    xr::Hand m_controller = xr::Hand::Right;
    HandAnimator* m_animator = nullptr;
    HandPose* m_defaultGrabPose = nullptr;
    Interactor* m_grabber = nullptr;

    bool IsPointing() const { return m_isPointing; }
    bool IsGivingThumbsUp() const { return m_isGivingThumbsUp; }
    float PointBlend() const { return m_pointBlend; }
    float ThumbsUpBlend() const { return m_thumbsUpBlend; }
    bool CollisionEnabled() const { return m_collisionEnabled; }
    float CollisionScale() const { return m_collisionScaleCurrent; }
    const std::vector<engine::Collider*>& Colliders() const { return m_colliders; }

    /// The headset runtime's focus notifications (the window's, on the desktop), taken from
    /// the headset every frame.
    void OnInputFocusLost();
    void OnInputFocusAcquired();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CollisionEnable(bool enabled);

    std::vector<engine::Collider*> m_colliders;
    bool m_collisionEnabled = true;
    std::vector<engine::Ref<engine::MeshRenderer>> m_showAfterInputFocusAcquired;
    int m_animLayerIndexThumb = -1;
    int m_animLayerIndexPoint = -1;
    int m_animParamIndexFlex = 0;
    int m_animParamIndexPose = 0;
    bool m_isPointing = false;
    bool m_isGivingThumbsUp = false;
    float m_pointBlend = 0.0f;
    float m_thumbsUpBlend = 0.0f;
    bool m_restoreOnInputAcquired = false;
    float m_collisionScaleCurrent = 0.0f;
};

}  // namespace tower
