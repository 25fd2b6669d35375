#pragma once
// A rig bound to a headset SDK's camera rig, found by its scene name: the wand follows the right
// controller's grip point, and the controller model is hidden during a match.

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

    void Awake() override;

protected:
    struct SdkPaths {
        std::string rigName;
        std::string grip;
        std::string frontUi;
        std::string controller;
    };
    virtual SdkPaths Paths() const = 0;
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
