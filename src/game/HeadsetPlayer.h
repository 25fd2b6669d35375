#pragma once
// A rig bound to a headset SDK's camera rig, found by its scene name: the wand follows the right
// controller's grip point, and the controller model is hidden during a match. Whenever menu
// controls are up in a match (the result panel, a popup's buttons) the hand is shown and the wand
// put away, so the finger that presses them can be seen; they go back when the controls go.

#include <string>

#include "BasePlayer.h"

namespace tower {

class HeadsetPlayer : public BasePlayer {
public:
    engine::Ref<engine::Transform> rightHandPivot;
    engine::Ref<engine::Transform> rightController;

    engine::Transform* RightHandAnchor() const override { return rightHandPivot.Get(); }
    void GameSetup() override;
    void MenuSetup() override;
    engine::Vector3 GetWandPosition(int gunIndex) const override;
    engine::Quaternion GetWandRotation(int gunIndex) const override;
    void RenderRightController(bool visible);
    /// Whether the hand is out for menu controls (in the menu, or over controls in a match).
    bool HandOut() const { return handOut; }

    void Awake() override;
    void Update() override;

protected:
    struct SdkPaths {
        std::string rigName;
        std::string grip;
        std::string frontUi;
        std::string controller;
    };
    virtual SdkPaths Paths() const = 0;

private:
    /// Shows the hand and puts the wand away, or the other way round.
    void SetHandOut(bool out);
    bool inMatch = false;
    bool handOut = false;
};

/// PICO headsets.
class PICOPlayer final : public HeadsetPlayer {
protected:
    SdkPaths Paths() const override;
};

/// Quest headsets.
class ZedadoviDavorQuest final : public HeadsetPlayer {
protected:
    SdkPaths Paths() const override;
};

}  // namespace tower
