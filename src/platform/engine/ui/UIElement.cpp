/*
 * Relates an element's local rectangle to world space, for drawing and for pointer hits. Both ray
 * tests intersect the element's plane and convert the point with LocalPoint; Raycast also requires
 * it to lie inside the rectangle, while PlanePoint accepts the whole plane.
 */
#include "UIElement.h"

#include <cmath>

#include "../core/GameObject.h"
#include "Canvas.h"

namespace engine {

void UIElement::WorldCorners(Vector3 (&corners)[4]) const {
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    const Vector2 lo = LocalMin(), hi = LocalMax();
    corners[0] = m.MultiplyPoint3x4({lo.x, lo.y, 0});
    corners[1] = m.MultiplyPoint3x4({hi.x, lo.y, 0});
    corners[2] = m.MultiplyPoint3x4({hi.x, hi.y, 0});
    corners[3] = m.MultiplyPoint3x4({lo.x, hi.y, 0});
}

bool UIElement::PlanePoint(const Ray& ray, Vector2& local) const {
    const Vector3 origin = GetTransform()->Position();
    const Vector3 normal = GetTransform()->Forward();
    const float denominator = Vector3::Dot(normal, ray.direction);
    if (std::fabs(denominator) < 1e-9f) return false;
    const float t = Vector3::Dot(normal, origin - ray.origin) / denominator;
    if (t < 0.0f) return false;
    local = LocalPoint(ray.GetPoint(t));
    return true;
}

// Outputs are written only on a hit. The rectangle can be hit from either side, since flipping the
// normal changes the sign of both dot products and leaves t the same.
bool UIElement::Raycast(const Ray& ray, float& distance, Vector3& point) const {
    Vector3 c[4];
    WorldCorners(c);
    // The normal's length is the rectangle's world area, so an element of zero width or height
    // gives a zero denominator and is not hit.
    const Vector3 normal = Vector3::Cross(c[1] - c[0], c[3] - c[0]);
    const float denominator = Vector3::Dot(normal, ray.direction);
    if (std::fabs(denominator) < 1e-12f) return false;
    const float t = Vector3::Dot(normal, c[0] - ray.origin) / denominator;
    if (t < 0.0f) return false;
    const Vector2 local = LocalPoint(ray.GetPoint(t));
    const Vector2 lo = LocalMin(), hi = LocalMax();
    if (local.x < lo.x || local.x > hi.x || local.y < lo.y || local.y > hi.y) return false;
    distance = t;
    point = ray.GetPoint(t);
    return true;
}

Vector2 UIElement::LocalPoint(Vector3 world) const {
    const Vector3 p = GetTransform()->InverseTransformPoint(world);
    return {p.x, p.y};
}

Canvas* UIElement::GetCanvas() const { return GetComponentInParent<Canvas>(); }

// An element with no canvas above it is not shown, even when enabled.
bool UIElement::IsShown() const {
    const Canvas* canvas = GetCanvas();
    return IsActiveAndEnabled() && canvas && canvas->IsActiveAndEnabled();
}

}  // namespace engine
