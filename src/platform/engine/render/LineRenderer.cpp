/*
 * Turns a list of points into a ribbon of two triangles per segment, rebuilt for each Draw call
 * because its sideways direction depends on the camera's eye, with width and colour blended by
 * point index rather than by length.
 */
#include "LineRenderer.h"

#include "Camera.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 point) {
    if (index >= 0 && static_cast<size_t>(index) < positions.size()) positions[static_cast<size_t>(index)] = point;
}

void LineRenderer::Draw(DrawList& list, const Camera& camera) {
    if (positions.size() < 2) return;
    std::vector<Vector3> points;
    points.reserve(positions.size() + 1);
    const Transform* t = GetTransform();
    for (const Vector3& p : positions) points.push_back(useWorldSpace ? p : t->TransformPoint(p));
    if (loop) points.push_back(points.front());
    const Vector3 eye = camera.GetTransform()->Position();
    const float segments = static_cast<float>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 a = points[i], b = points[i + 1];
        const float ta = static_cast<float>(i) / segments, tb = static_cast<float>(i + 1) / segments;
        // The cross product is perpendicular to both the segment and the line of sight, which
        // turns the ribbon's flat side to the eye. Repeated points, or a segment aimed straight at
        // the eye, give zero, hence the fallback to up.
        Vector3 side = Vector3::Cross(b - a, eye - (a + b) * 0.5f).normalized();
        if (side == Vector3::zero()) side = Vector3::up();
        const Vector3 sa = side * (Mathf::LerpUnclamped(startWidth, endWidth, ta) * 0.5f);
        const Vector3 sb = side * (Mathf::LerpUnclamped(startWidth, endWidth, tb) * 0.5f);
        const Color ca = Color::Lerp(startColor, endColor, ta), cb = Color::Lerp(startColor, endColor, tb);
        const DrawVertex v0{a - sa, {0, 0}, ca}, v1{b - sb, {1, 0}, cb}, v2{b + sb, {1, 1}, cb}, v3{a + sa, {0, 1}, ca};
        list.AddTriangle(v0, v1, v2);
        list.AddTriangle(v0, v2, v3);
    }
}

}  // namespace engine
