#pragma once
// How a hand holds an object: a pose id and whether pointing and thumbs-up are allowed while
// holding it. Put on a holdable object; the hand has a default one.

#include "platform/engine/core/Component.h"

namespace tower {

class HandPose : public engine::Component {
public:
    enum Pose : int { Default = 0, Grip = 1, Pinch = 2 };

    int poseId = Default;
    bool allowPointing = false;
    bool allowThumbsUp = false;
};

}  // namespace tower
