/*
 * Turns controller readings into a hand's animation and switches its solid colliders. Start
 * gathers the colliders and looks up the animator indices that Update uses. Update blends the
 * finger gestures, asks CollisionEnable for the state the grip calls for, then feeds the animator.
 * LateUpdate grows the colliders while collision is on, so m_collisionScaleCurrent is shared
 * between it and CollisionEnable. Losing input focus hides the visible renderers and remembers
 * them for when focus returns.
 */
#include "Hand.h"

#include <limits>

#include "HandAnimator.h"
#include "HandPose.h"
#include "Interactable.h"
#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/xr/Headset.h"

namespace tower {

void Hand::Start() {
    m_showAfterInputFocusAcquired.clear();
    m_colliders.clear();
    for (engine::Collider* collider : GetGameObject()->GetComponentsInChildren<engine::Collider>(true)) {
        // Triggers are left out, so the grab volume and the fingertip are neither scaled nor
        // disabled with the fist.
        if (!collider->IsTrigger()) m_colliders.push_back(collider);
    }
    // CollisionEnable returns early when the state is unchanged; starting from true makes the next
    // call really shrink and disable the colliders.
    m_collisionEnabled = true;
    CollisionEnable(false);
    if (m_animator) {
        m_animLayerIndexPoint = m_animator->GetLayerIndex(ANIM_LAYER_NAME_POINT);
        m_animLayerIndexThumb = m_animator->GetLayerIndex(ANIM_LAYER_NAME_THUMB);
    }
    m_animParamIndexFlex = HandAnimator::StringToHash(ANIM_PARAM_NAME_FLEX);
    m_animParamIndexPose = HandAnimator::StringToHash(ANIM_PARAM_NAME_POSE);
}

void Hand::Update() {
    const xr::Headset* headset = GetWorld().GetSystem<xr::Headset>();
    if (!headset) return;
    if (headset->InputFocusLost()) OnInputFocusLost();
    if (headset->InputFocusAcquired()) OnInputFocusAcquired();
    const xr::ControllerState& controller = headset->Controller(m_controller);
    m_isPointing = !controller.touchingIndexTrigger;
    m_isGivingThumbsUp = !controller.touchingThumb;
    const float step = GetTime().deltaTime * INPUT_RATE_CHANGE;
    // The blend moves by 20 per second: with a deltaTime of 0.01 the step is 0.2, so a full change
    // takes five frames.
    m_pointBlend = engine::Mathf::Clamp01(m_pointBlend + (m_isPointing ? step : -step));
    m_thumbsUpBlend = engine::Mathf::Clamp01(m_thumbsUpBlend + (m_isGivingThumbsUp ? step : -step));

    const float flex = controller.handTrigger;
    const Interactable* held = m_grabber ? m_grabber->interactedObject() : nullptr;
    // Called every frame, yet growth is not restarted, because an unchanged state is ignored.
    CollisionEnable(flex >= THRESH_COLLISION_FLEX && !held);

    if (!m_animator) return;
    const HandPose* heldPose = held ? held->GetComponent<HandPose>() : nullptr;
    // A held object without a HandPose falls back to the hand's default.
    const HandPose* pose = heldPose ? heldPose : m_defaultGrabPose;
    m_animator->SetInteger(m_animParamIndexPose, pose ? pose->poseId : 0);
    m_animator->SetFloat(m_animParamIndexFlex, flex);
    const bool forbidPoint = held && pose && !pose->allowPointing;
    const bool forbidThumb = held && pose && !pose->allowThumbsUp;
    m_animator->SetLayerWeight(m_animLayerIndexPoint, forbidPoint ? 0.0f : m_pointBlend);
    m_animator->SetLayerWeight(m_animLayerIndexThumb, forbidThumb ? 0.0f : m_thumbsUpBlend);
    m_animator->SetFloat("Pinch", controller.indexTrigger);
}

void Hand::LateUpdate() {
    // Stops touching the transforms once full size is reached.
    if (!m_collisionEnabled || !(m_collisionScaleCurrent + std::numeric_limits<float>::denorm_min() < COLLIDER_SCALE_MAX)) return;
    // From 0.01 full size takes 0.99 s; the minimum turns an overshoot such as 1.005 into 1.
    m_collisionScaleCurrent = std::min(COLLIDER_SCALE_MAX, m_collisionScaleCurrent + GetTime().deltaTime * COLLIDER_SCALE_PER_SECOND);
    for (engine::Collider* collider : m_colliders) {
        collider->GetTransform()->SetLocalScale({m_collisionScaleCurrent, m_collisionScaleCurrent, m_collisionScaleCurrent});
    }
}

void Hand::CollisionEnable(bool enabled) {
    if (m_collisionEnabled == enabled) return;
    m_collisionEnabled = enabled;
    const float scale = COLLIDER_SCALE_MIN;
    // Matches the colliders' real scale only while collision is on; they are shrunk in both cases
    // below.
    m_collisionScaleCurrent = enabled ? COLLIDER_SCALE_MIN : COLLIDER_SCALE_MAX;
    for (engine::Collider* collider : m_colliders) {
        collider->GetTransform()->SetLocalScale({scale, scale, scale});
        collider->SetEnabled(enabled);
    }
}

void Hand::OnInputFocusLost() {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    for (engine::MeshRenderer* renderer : GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        // Renderers already hidden are not recorded, so regaining focus does not reveal them.
        if (renderer->Enabled()) {
            renderer->SetEnabled(false);
            m_showAfterInputFocusAcquired.emplace_back(renderer);
        }
    }
    CollisionEnable(false);
    m_restoreOnInputAcquired = true;
}

void Hand::OnInputFocusAcquired() {
    // A loss ignored on an inactive hand leaves this flag unset, so there is nothing to restore.
    if (!m_restoreOnInputAcquired) return;
    for (const auto& renderer : m_showAfterInputFocusAcquired) {
        if (renderer) renderer->SetEnabled(true);
    }
    m_showAfterInputFocusAcquired.clear();
    m_restoreOnInputAcquired = false;
}

}  // namespace tower
