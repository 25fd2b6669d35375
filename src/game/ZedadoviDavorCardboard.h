#pragma once
// The phone rig: the grip point and anchors are template settings; no headset SDK.

#include "BasePlayer.h"

namespace tower {

class ZedadoviDavorCardboard final : public BasePlayer {
public:
    engine::Ref<engine::Transform> rightHandPivot;

    engine::Vector3 GetWandPosition(int gunIndex) const override;
    engine::Quaternion GetWandRotation(int gunIndex) const override;
};

}  // namespace tower
