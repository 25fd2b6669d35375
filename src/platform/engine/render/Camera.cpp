/*
 * Converts between world space and pixels of the camera's target. The projection matrix and both
 * point conversions share VerticalFieldOfView and Aspect, so a change to either must reach all
 * three. Both depend on the size last given to SetPixelSize.
 */
#include "Camera.h"

#include <algorithm>

#include "../core/GameObject.h"
#include "../core/World.h"

namespace engine {

Camera* Camera::Main(const World& world) {
    Camera* fallback = nullptr;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->Enabled()) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        // Only the fallback has to draw to the screen; a tagged camera wins even with a target
        // texture.
        if (!fallback && !camera->targetTexture) fallback = camera;
    }
    return fallback;
}

void Camera::SetPixelSize(int width, int height) {
    // At least 1, because Aspect and ScreenPointToRay divide by these.
    pixelWidth = width < 1 ? 1 : width;
    pixelHeight = height < 1 ? 1 : height;
}

Matrix4x4 Camera::ViewMatrixOf(Vector3 position, const Quaternion& rotation) {
    Matrix4x4 flip;
    flip(2, 2) = -1.0f;
    // Unit scale keeps the object's own scale out of the view.
    return flip * Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform* t = GetTransform();
    return ViewMatrixOf(t->Position(), t->Rotation());
}

float Camera::VerticalFieldOfView() const {
    if (minHorizontalFieldOfView <= 0.0f) return fieldOfView;
    const float tanAcross = std::tan(minHorizontalFieldOfView * Mathf::Deg2Rad * 0.5f);
    // With a minimum of 60 degrees, aspect 0.5 needs about 98 degrees vertically, while 16:9 needs
    // only 36, so a 60 degree field stays.
    const float needed = 2.0f * std::atan(tanAcross / Aspect()) * Mathf::Rad2Deg;
    return std::max(fieldOfView, needed);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(VerticalFieldOfView(), Aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const float ndcX = 2.0f * screenPoint.x / static_cast<float>(pixelWidth) - 1.0f;
    const float ndcY = 2.0f * screenPoint.y / static_cast<float>(pixelHeight) - 1.0f;
    const float tanHalf = std::tan(VerticalFieldOfView() * Mathf::Deg2Rad * 0.5f);
    // At 1280x720 and 60 degrees, point (1280, 360) gives ndc (1, 0) and local (1.03, 0, 1).
    const Vector3 local{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
    const Transform* t = GetTransform();
    return Ray(t->Position(), t->TransformDirection(local));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 local = GetTransform()->InverseTransformPoint(world);
    const float tanHalf = std::tan(VerticalFieldOfView() * Mathf::Deg2Rad * 0.5f);
    // At or behind the camera plane the division would blow up or mirror the point, so callers
    // must check z before using x and y.
    if (local.z <= 1e-6f) return {0, 0, local.z};
    const float ndcX = local.x / (local.z * tanHalf * Aspect());
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth), (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight),
            local.z};
}

}  // namespace engine
