/*
 * Builds a camera rig as a tree of named objects and moves it with the headset. Build creates the
 * tree once and keeps references to the head and both controllers; ApplyTracking then copies a
 * HeadsetFrame into their local poses. Some children are looked up again by name, so their names
 * must stay the same in Build, Grip and ApplyTracking.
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
    // Where "[FrontUI]" hangs: on Pico a "BothEye" object under the head, on Quest the head
    // itself. Either way it follows the head.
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
        eyeParent = rig->head.Get();
        // The rig keeps no reference to these two anchors; ApplyTracking finds them by name under
        // "TrackingSpace".
        Child(world, tracking, "LeftHandAnchor");
        Child(world, tracking, "RightHandAnchor");
        rig->left = Child(world, r, "CustomHandLeft");
        rig->right = Child(world, r, "CustomHandRight");
    }
    Child(world, eyeParent, "[FrontUI]")->SetLocalPosition({0.0f, 0.0f, FrontUiDistance});
    Child(world, rig->left.Get(), "gripTrans");
    Child(world, rig->right.Get(), "gripTrans");
    return rig;
}

// Null when that controller has no anchor.
engine::Transform* CameraRig::Grip(Hand hand) const {
    engine::Transform* anchor = ControllerAnchor(hand);
    return anchor ? anchor->Find("gripTrans") : nullptr;
}

void CameraRig::ApplyTracking(const HeadsetFrame& frame) {
    if (head) {
        head->SetLocalPosition(frame.headPosition);
        head->SetLocalRotation(frame.headRotation);
    }
    // On Quest each hand's pose goes to two objects, the anchor under "TrackingSpace" and the
    // custom hand under the root. They coincide only while "TrackingSpace" has no local offset of
    // its own.
    if (layout == RigLayout::Quest) {
        engine::Transform* tracking = GetTransform()->Find("TrackingSpace");
        if (engine::Transform* a = tracking ? tracking->Find("LeftHandAnchor") : nullptr) {
            a->SetLocalPosition(frame.left.position);
            a->SetLocalRotation(frame.left.rotation);
        }
        if (engine::Transform* a = tracking ? tracking->Find("RightHandAnchor") : nullptr) {
            a->SetLocalPosition(frame.right.position);
            a->SetLocalRotation(frame.right.rotation);
        }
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
