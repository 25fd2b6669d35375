/*
 * Takes the wand's pose from rightHandPivot if it is set, whatever the gun index, and falls back
 * to BasePlayer otherwise.
 */
#include "ZedadoviDavorCardboard.h"

#include "platform/engine/core/Transform.h"

namespace tower {

engine::Vector3 ZedadoviDavorCardboard::GetWandPosition(int gunIndex) const {
    return rightHandPivot ? rightHandPivot->Position() : BasePlayer::GetWandPosition(gunIndex);
}

engine::Quaternion ZedadoviDavorCardboard::GetWandRotation(int gunIndex) const {
    return rightHandPivot ? rightHandPivot->Rotation() : BasePlayer::GetWandRotation(gunIndex);
}

}  // namespace tower
