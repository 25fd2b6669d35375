/*
 * Binds the rig to the scene object that Paths() names and reads the wand's pose from a transform
 * below it. GameSetup and MenuSetup switch between match and menu by setting inMatch and handOut
 * together. During a match, Update compares the scene's buttons with handOut, and SetHandOut swaps
 * controller model and wands when the two differ.
 */
#include "HeadsetPlayer.h"

#include "Wand.h"
#include "interaction/InteractableButton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/xr/CameraRig.h"

namespace tower {

void HeadsetPlayer::Awake() {
    BasePlayer::Awake();
    // A cameraRig that is already set is kept, and the transforms below are then not looked up.
    if (cameraRig) return;
    const SdkPaths paths = Paths();
    engine::GameObject* rig = GetWorld().Find(paths.rigName);
    if (!rig) return;
    cameraRig = rig;
    const engine::Transform* root = rig->GetTransform();
    rightHandPivot = root->Find(paths.grip);
    frontUiRoot = root->Find(paths.frontUi);
    rightController = root->Find(paths.controller);
}

namespace {

/// A control a finger could press now is up somewhere in the scene.
bool MenuControlsUp(const engine::World& world) {
    for (const InteractableButton* control : world.FindObjectsOfType<InteractableButton>()) {
        if (control->IsActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

void HeadsetPlayer::GameSetup() {
    BasePlayer::GameSetup();
    inMatch = true;
    handOut = false;
    RenderRightController(false);
}

void HeadsetPlayer::MenuSetup() {
    BasePlayer::MenuSetup();
    inMatch = false;
    handOut = true;
    RenderRightController(true);
}

void HeadsetPlayer::Update() {
    BasePlayer::Update();
    if (!inMatch) return;
    // Acts on a change only: when a button appears, out is true and handOut false, so the swap
    // runs; on the next frame both are true and nothing is touched.
    if (const bool out = MenuControlsUp(GetWorld()); out != handOut) SetHandOut(out);
}

void HeadsetPlayer::SetHandOut(bool out) {
    handOut = out;
    RenderRightController(out);
    for (Wand* wand : GetWands()) wand->GetGameObject()->SetActive(!out);
}

void HeadsetPlayer::RenderRightController(bool visible) {
    if (!rightController) return;
    // Switches the renderers, not the object: in both path sets the grip lies below the
    // controller.
    for (engine::MeshRenderer* r : rightController->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        r->SetEnabled(visible);
    }
}

engine::Vector3 HeadsetPlayer::GetWandPosition(int gunIndex) const {
    // The same pivot answers for every gunIndex; the index matters only in the base class
    // fallback.
    return rightHandPivot ? rightHandPivot->Position() : BasePlayer::GetWandPosition(gunIndex);
}

engine::Quaternion HeadsetPlayer::GetWandRotation(int gunIndex) const {
    return rightHandPivot ? rightHandPivot->Rotation() : BasePlayer::GetWandRotation(gunIndex);
}

HeadsetPlayer::SdkPaths PICOPlayer::Paths() const {
    return {std::string(xr::PicoRigName), "ControllerManager/PvrController1/gripTrans", "Head/BothEye/[FrontUI]",
            "ControllerManager/PvrController1"};
}

HeadsetPlayer::SdkPaths ZedadoviDavorQuest::Paths() const {
    return {std::string(xr::QuestRigName), "CustomHandRight/gripTrans", "TrackingSpace/CenterEyeAnchor/[FrontUI]",
            "CustomHandRight"};
}

}  // namespace tower
