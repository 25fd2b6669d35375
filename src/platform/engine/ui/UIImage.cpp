/*
 * Draws the image as one textured quad, or as a triangle fan for a radial fill. Partial fills cut
 * the rectangle and its texture coordinates by the same share, so the picture is uncovered rather
 * than squeezed.
 */
#include "UIImage.h"

#include <algorithm>
#include <cmath>

#include "../core/Transform.h"

namespace engine {

void UIImage::SetFillAmount(float value) { fillAmount = Mathf::Clamp01(value); }

void UIImage::DrawElement(DrawList& list) {
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    Vector2 lo = LocalMin(), hi = LocalMax();
    Vector2 uvLo{0, 0}, uvHi{1, 1};
    if (type == ImageType::Filled) {
        if (fillAmount <= 0.0f) return;
        if (fillMethod == FillMethod::Radial360) {
            DrawRadial(list, m, lo, hi);
            return;
        }
        if (fillMethod == FillMethod::Horizontal) {
            const float w = (hi.x - lo.x) * fillAmount;
            // Origin 1 keeps the right end fixed. For x from -50 to 50 and a fill of 0.25, w is
            // 25, lo.x becomes 25 and uvLo.x becomes 0.75.
            if (fillOrigin == 1) {
                lo.x = hi.x - w;
                uvLo.x = 1.0f - fillAmount;
            } else {
                hi.x = lo.x + w;
                uvHi.x = fillAmount;
            }
        } else {
            const float h = (hi.y - lo.y) * fillAmount;
            // Origin 1 fills from the top down, other values from the bottom up.
            if (fillOrigin == 1) {
                lo.y = hi.y - h;
                uvLo.y = 1.0f - fillAmount;
            } else {
                hi.y = lo.y + h;
                uvHi.y = fillAmount;
            }
        }
    }
    const Vector3 corners[4] = {m.MultiplyPoint3x4({lo.x, lo.y, 0}), m.MultiplyPoint3x4({hi.x, lo.y, 0}),
                                m.MultiplyPoint3x4({hi.x, hi.y, 0}), m.MultiplyPoint3x4({lo.x, hi.y, 0})};
    list.AddQuad(corners, DrawColor(), texture, uvLo, uvHi);
}

void UIImage::DrawRadial(DrawList& list, const Matrix4x4& m, Vector2 lo, Vector2 hi) {
    const Vector2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    // theta runs counter-clockwise as seen from the front (-z), 0 pointing down.
    const float startAngle = static_cast<float>(fillOrigin % 4) * Mathf::PI * 0.5f;
    const float sweep = fillAmount * 2.0f * Mathf::PI * (fillClockwise ? -1.0f : 1.0f);
    // A full turn takes 64 triangles and half a turn 32; tiny fills still get 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(fillAmount * 64.0f)));
    auto pointAt = [&](float theta) {
        const float dx = std::sin(theta), dy = -std::cos(theta);
        // Dividing by the larger component pushes the point from the unit circle onto the square's
        // edge: at 45 degrees both are about 0.707, so the scale of 1.414 lands on the
        // bottom-right corner. Sine and cosine are not zero together, so the divisor stays
        // positive.
        const float scale = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // out to the edge
        return Vector2{centre.x + dx * scale * half.x, centre.y + dy * scale * half.y};
    };
    const Color c = DrawColor();
    // Texture coordinates come from the position in the full rectangle, so the picture stays in
    // place as the sweep grows.
    const auto vertex = [&](Vector2 p) {
        return DrawVertex{m.MultiplyPoint3x4({p.x, p.y, 0}),
                          {(p.x - lo.x) / (hi.x - lo.x), (p.y - lo.y) / (hi.y - lo.y)}, c};
    };
    const DrawVertex middle = vertex(centre);
    for (int i = 0; i < steps; ++i) {
        const float a0 = startAngle + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = startAngle + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        list.AddTriangle(middle, vertex(pointAt(a0)), vertex(pointAt(a1)), texture);
    }
}

}  // namespace engine
