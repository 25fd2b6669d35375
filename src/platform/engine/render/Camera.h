#pragma once
// A perspective camera on its game object's transform, drawing to the screen or a render texture.
//
// The scene is left-handed with +z forward; OpenGL looks down -z. The view matrix is therefore
// the inverse of the camera's world pose followed by a flip of z: view = diag(1, 1, -1) * inverse(pose).
// Screen points are pixels from the bottom-left corner of the camera's target.

#include <memory>

#include "../core/Component.h"
#include "../core/Layers.h"
#include "../math/Color.h"
#include "../math/Matrix4x4.h"
#include "../math/Ray.h"
#include "../math/Vector2.h"
#include "RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    /// Degrees the view spans across at least: a target narrower than this allows at the
    /// vertical field widens the vertical field instead (0: none asked for).
    float minHorizontalFieldOfView = 0.0f;
    float nearClipPlane = 0.05f;  ///< metres
    float farClipPlane = 100.0f;  ///< metres
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Cameras draw in increasing depth order; later ones over earlier ones.
    float depth = 0.0f;
    LayerMask cullingMask = LayerMask::Everything();
    std::shared_ptr<RenderTexture> targetTexture;

    /// The enabled camera tagged "MainCamera", else the first enabled camera drawing to the screen.
    static Camera* Main(const World& world);

    /// Size of what the camera draws into; the renderer and the shell keep it current.
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    void SetPixelSize(int width, int height);
    float Aspect() const { return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight); }

    /// The vertical field drawn at the current target's shape, degrees.
    float VerticalFieldOfView() const;
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    /// A ray from the camera through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    /// Pixels from the bottom-left; z is the distance in front of the camera (metres).
    Vector3 WorldToScreenPoint(Vector3 world) const;

    /// The view matrix of any pose, with the same z flip.
    static Matrix4x4 ViewMatrixOf(Vector3 position, const Quaternion& rotation);

private:
    int pixelWidth = 1280;
    int pixelHeight = 720;
};

}  // namespace engine
