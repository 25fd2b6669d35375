/*
 * Stores a box as centre and half size and derives its corners on demand; growing it and testing
 * against it both work from those corners.
 */
#pragma once
// Axis-aligned box in world space.

#include "Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  ///< half the size, metres

    constexpr Bounds() = default;
    // Takes the full size, not the extents: size (2, 4, 6) is stored as (1, 2, 3).
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    void SetMinMax(Vector3 mn, Vector3 mx) {
        // Extents come first because the centre is built from them: corners (1, 1, 1) and (3, 5,
        // 7) give extents (1, 2, 3) and centre (2, 3, 4).
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& b) {
        // Two opposite corners are enough, as a box holding both holds everything between them.
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(Vector3 p) const {
        const Vector3 a = min(), b = max();
        // Points on a face count as inside.
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        // Boxes overlap only if their ranges meet on all three axes; touching faces count.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    /// The point of the box nearest to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const {
        const Vector3 a = min(), b = max();
        return {Mathf::Clamp(p.x, a.x, b.x), Mathf::Clamp(p.y, a.y, b.y), Mathf::Clamp(p.z, a.z, b.z)};
    }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
