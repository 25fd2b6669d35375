/*
 * Assembles a hand on an existing object out of box meshes, joints and colliders, then connects
 * the components that run it. Fingers are parent chains whose joints go to the HandAnimator, and
 * the index chain ends in a fingertip with its own body. The grab sphere goes to the Interactor,
 * while the knuckle box is left for Hand to find by searching for non-trigger colliders. Hand is
 * added last and receives pointers to the animator, interactor and default pose made before it.
 */
#include "HandModel.h"

#include <memory>
#include <string>

#include "Fingertip.h"
#include "Hand.h"
#include "HandAnimator.h"
#include "HandPose.h"
#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower::HandModel {

namespace {

using engine::Vector3;

constexpr engine::Color Skin{0.93f, 0.76f, 0.62f, 1.0f};

/// A box of `size` metres whose near face sits at the object's origin, reaching along +z.
std::shared_ptr<const engine::Mesh> SegmentMesh(Vector3 size) {
    engine::Mesh mesh = engine::Mesh::MakeBox();
    // Shifting z by 0.5 before scaling turns -0.5..0.5 into 0..size.z, so a joint's rotation
    // swings its segment about the near end.
    for (Vector3& p : mesh.positions) p = Vector3{p.x * size.x, p.y * size.y, (p.z + 0.5f) * size.z};
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

engine::MeshRenderer* AddMesh(engine::GameObject& object, std::shared_ptr<const engine::Mesh> mesh) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    // A new material per call, so segments do not share one colour setting.
    renderer->SetSharedMaterial(std::make_shared<engine::Material>());
    renderer->GetMaterial()->SetMainColor(Skin);
    return renderer;
}

}  // namespace

// An existing gripTrans is reused, but the fingers and colliders are created anew, so call this
// once per hand object.
Hand* Equip(engine::World& world, engine::GameObject& handObject, xr::Hand hand) {
    engine::World::ConstructionScope scope(world);
    // Mirrors the layout: the thumb starts at x 0.045 on the right hand and -0.045 on the left,
    // and its turn changes sign too.
    const float side = hand == xr::Hand::Left ? -1.0f : 1.0f;
    engine::Transform* root = handObject.GetTransform();

    auto* body = handObject.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    // The palm: the hand's own renderer, hidden while it holds something.
    const Vector3 palm{0.08f, 0.025f, 0.09f};
    AddMesh(handObject, SegmentMesh(palm));

    // Fingers: thumb at the side, four across the far edge of the palm.
    auto* animator = handObject.AddComponent<HandAnimator>();
    // Both tables are indexed by HandAnimator::Finger, thumb first and pinky last.
    const float knuckleX[HandAnimator::FingerCount] = {0.045f, 0.03f, 0.01f, -0.01f, -0.03f};
    const float lengths[HandAnimator::FingerCount] = {0.025f, 0.028f, 0.03f, 0.028f, 0.022f};
    engine::Transform* indexTip = nullptr;
    for (int f = 0; f < HandAnimator::FingerCount; ++f) {
        engine::Transform* parent = root;
        Vector3 at{knuckleX[f] * side, 0.0f, f == HandAnimator::Thumb ? 0.03f : palm.z};
        const auto mesh = SegmentMesh({0.016f, 0.016f, lengths[f]});
        // Each joint hangs from the one before, one segment length along z, so bending a joint
        // carries the rest. The straight index finger has joints at z 0.09, 0.118 and 0.146. They
        // are stored from the knuckle outwards, as HandAnimator expects.
        for (int j = 0; j < 3; ++j) {
            engine::GameObject* joint = world.CreateGameObject("finger" + std::to_string(f) + "_" + std::to_string(j), parent);
            joint->GetTransform()->SetLocalPosition(at);
            // Turning the first thumb joint is enough; the other two inherit it.
            if (f == HandAnimator::Thumb && j == 0) {
                joint->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, -50.0f * side, 0.0f));
            }
            AddMesh(*joint, mesh);
            animator->joints[static_cast<size_t>(f)].push_back(joint->GetTransform());
            parent = joint->GetTransform();
            at = {0.0f, 0.0f, lengths[f]};
        }
        // After the inner loop, parent is the finger's last joint.
        if (f == HandAnimator::Index) indexTip = parent;
    }

    // The fingertip rides on a body of its own, so its touches reach the buttons, not the interactor.
    engine::GameObject* tip = world.CreateGameObject(
        std::string(hand == xr::Hand::Left ? LeftFingertipName : RightFingertipName), indexTip);
    // One more segment length puts the sphere at the far end of the finger, z 0.174 when straight.
    tip->GetTransform()->SetLocalPosition({0.0f, 0.0f, lengths[HandAnimator::Index]});
    auto* tipBody = tip->AddComponent<engine::Rigidbody>();
    tipBody->SetIsKinematic(true);
    tipBody->SetUseGravity(false);
    auto* tipSphere = tip->AddComponent<engine::SphereCollider>();
    tipSphere->SetRadius(FingertipRadius);
    // Being a trigger also keeps it out of Hand's solid colliders, so it works without a fist.
    tipSphere->SetIsTrigger(true);
    tip->AddComponent<Fingertip>()->hand = hand;

    // Grab volume round the palm.
    engine::GameObject* volume = world.CreateGameObject("GrabVolume", root);
    volume->GetTransform()->SetLocalPosition({0.0f, -0.02f, 0.06f});
    auto* volumeSphere = volume->AddComponent<engine::SphereCollider>();
    volumeSphere->SetRadius(GrabVolumeRadius);
    volumeSphere->SetIsTrigger(true);

    // Solid knuckles for punching the tower, on when a fist is made.
    engine::GameObject* knuckles = world.CreateGameObject("HandCollider", root);
    knuckles->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.06f});
    knuckles->AddComponent<engine::BoxCollider>()->SetSize({0.09f, 0.04f, 0.1f});

    engine::Transform* grip = root->Find("gripTrans");
    if (!grip) grip = world.CreateGameObject("gripTrans", root)->GetTransform();
    // The same spot as the grab volume's centre, set even when the transform already existed.
    grip->SetLocalPosition({0.0f, -0.02f, 0.06f});

    auto* interactor = handObject.AddComponent<Interactor>();
    interactor->m_controller = hand == xr::Hand::Left ? InputHandler::ControllerType::Left : InputHandler::ControllerType::Right;
    interactor->m_grabVolumes = {volumeSphere};
    interactor->m_gripTransform = grip;
    interactor->m_AttachTransform = grip;

    auto* pose = handObject.AddComponent<HandPose>();
    // Hand applies these permissions while holding an object that has no HandPose itself.
    pose->allowPointing = true;
    pose->allowThumbsUp = true;
    auto* model = handObject.AddComponent<Hand>();
    model->m_controller = hand;
    model->m_animator = animator;
    model->m_defaultGrabPose = pose;
    model->m_grabber = interactor;
    return model;
}

}  // namespace tower::HandModel
