#pragma once
// Desktop camera control: drag with the right mouse button to orbit around a target point,
// scroll to zoom. Keeps its object looking at the target.

#include "../core/Component.h"
#include "../math/Vector3.h"

namespace engine {

class OrbitCamera : public Component {
public:
    Vector3 target;             ///< metres, world space
    float distance = 1.5f;      ///< metres from the target
    float minDistance = 0.3f;   ///< metres
    float maxDistance = 10.0f;  ///< metres
    float yaw = 0.0f;           ///< degrees around y; 0 looks along +z
    float pitch = 25.0f;        ///< degrees down from level
    float minPitch = -10.0f;
    float maxPitch = 85.0f;
    float degreesPerPixel = 0.3f;
    float zoomPerStep = 0.1f;   ///< share of the distance per scroll step

    void Start() override { Apply(); }
    void LateUpdate() override;
    /// Places the object from target, distance, yaw and pitch.
    void Apply();
};

}  // namespace engine
