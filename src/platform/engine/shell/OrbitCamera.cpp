/*
 * Turns right-button drags and scrolling into yaw, pitch and distance, which Apply clamps and
 * turns into a pose.
 */
#include "OrbitCamera.h"

#include "../core/GameObject.h"
#include "../core/World.h"
#include "../input/Input.h"

namespace engine {

void OrbitCamera::LateUpdate() {
    if (const Input* input = GetWorld().GetSystem<Input>()) {
        if (input->GetMouseButton(MouseButton::Right)) {
            const Vector2 delta = input->MouseDelta();
            yaw += delta.x * degreesPerPixel;
            pitch -= delta.y * degreesPerPixel;
        }
        const float scroll = input->MouseScrollDelta().y;
        // Zooming is proportional: one step of 1 at 0.1 takes 1.5 m to 1.35 m.
        if (scroll != 0.0f) distance *= 1.0f - scroll * zoomPerStep;
    }
    Apply();
}

void OrbitCamera::Apply() {
    // The clamped values are stored back, so dragging past a limit builds up no excess to undo.
    pitch = Mathf::Clamp(pitch, minPitch, maxPitch);
    distance = Mathf::Clamp(distance, minDistance, maxDistance);
    const Quaternion rotation = Quaternion::Euler(pitch, yaw, 0.0f);
    GetTransform()->SetPositionAndRotation(target - rotation * Vector3::forward() * distance, rotation);
}

}  // namespace engine
