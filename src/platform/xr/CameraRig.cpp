/*
 * Builds the scene objects for a headset's head and hands, then copies each frame's poses onto
 * them. The two layouts differ in nesting and names, but both leave the same references filled in,
 * so hand lookups and ApplyTracking need no test of the layout. Poses are written as local ones,
 * relative to each object's parent.
 */
#include "CameraRig.h"

#include "platform/engine/core/World.h"

namespace xr {

namespace {

engine::Transform* Child(engine::World& world, engine::Transform* parent, const char* name) {
    return world.CreateGameObject(name, parent)->GetTransform();
}

}  // namespace

CameraRig* CameraRig::Build(engine::World& world, RigLayout layout) {
    engine::World::ConstructionScope scope(world);
    engine::GameObject* root = world.CreateGameObject(std::string(layout == RigLayout::Pico ? PicoRigName : QuestRigName));
    engine::Transform* r = root->GetTransform();
    auto* rig = root->AddComponent<CameraRig>();
    rig->layout = layout;
    engine::Transform* eyeParent = nullptr;
    if (layout == RigLayout::Pico) {
        rig->head = Child(world, r, "Head");
        eyeParent = Child(world, rig->head.Get(), "BothEye");
        engine::Transform* manager = Child(world, r, "ControllerManager");
        rig->left = Child(world, manager, "PvrController0");
        rig->right = Child(world, manager, "PvrController1");
    } else {
        engine::Transform* tracking = Child(world, r, "TrackingSpace");
        rig->head = Child(world, tracking, "CenterEyeAnchor");
        // This layout has no separate eye object, so the front UI anchor hangs directly under the
        // head.
        eyeParent = rig->head.Get();
        rig->leftAnchor = Child(world, tracking, "LeftHandAnchor");
        rig->rightAnchor = Child(world, tracking, "RightHandAnchor");
        rig->left = Child(world, r, "CustomHandLeft");
        rig->right = Child(world, r, "CustomHandRight");
    }
    // The Pico branch sets no hand anchors, so they become the controllers themselves;
    // ApplyTracking relies on this identity to tell shared anchors from separate ones.
    if (!rig->leftAnchor) rig->leftAnchor = rig->left;
    if (!rig->rightAnchor) rig->rightAnchor = rig->right;
    Child(world, eyeParent, "[FrontUI]")->SetLocalPosition({0.0f, 0.0f, FrontUiDistance});
    Child(world, rig->left.Get(), "gripTrans");
    Child(world, rig->right.Get(), "gripTrans");
    return rig;
}

engine::Transform* CameraRig::HandAnchor(Hand hand) const {
    return hand == Hand::Left ? leftAnchor.Get() : rightAnchor.Get();
}

engine::Transform* CameraRig::Grip(Hand hand) const {
    engine::Transform* anchor = ControllerAnchor(hand);
    // The grip is found by name on every call, so the string must match the one Build uses. It
    // hangs under the controller, not under the separate hand anchor.
    return anchor ? anchor->Find("gripTrans") : nullptr;
}

void CameraRig::ApplyTracking(const HeadsetFrame& frame) {
    if (head) {
        head->SetLocalPosition(frame.headPosition);
        head->SetLocalRotation(frame.headRotation);
    }
    for (engine::Transform* anchor : {leftAnchor.Get(), rightAnchor.Get()}) {
        // An anchor that is the controller itself gets its pose below. Separate anchors get the
        // same local pose as their controller, so the two coincide only while TrackingSpace keeps
        // an identity local transform.
        if (!anchor || anchor == left.Get() || anchor == right.Get()) continue;
        const ControllerState& state = anchor == leftAnchor.Get() ? frame.left : frame.right;
        anchor->SetLocalPosition(state.position);
        anchor->SetLocalRotation(state.rotation);
    }
    if (left) {
        left->SetLocalPosition(frame.left.position);
        left->SetLocalRotation(frame.left.rotation);
    }
    if (right) {
        right->SetLocalPosition(frame.right.position);
        right->SetLocalRotation(frame.right.rotation);
    }
}

}  // namespace xr
