#pragma once
// Base of everything drawn on a canvas: a rectangle in its object's local xy plane (canvas
// units), seen from the -z side like the rest of the scene's panels.

#include "../core/Component.h"
#include "../math/Color.h"
#include "../math/Ray.h"
#include "../math/Vector2.h"
#include "../render/DrawList.h"

namespace engine {

class Canvas;

class UIElement : public Component {
public:
    Vector2 size{100, 100};  ///< canvas units
    Vector2 pivot{0.5f, 0.5f};  ///< (0, 0) bottom-left of the rectangle at the object's origin
    Color color = Color::white();
    /// Multiplied into color when drawn; selectables set it for hover and press feedback.
    Color tint = Color::white();
    /// Whether pointer rays stop at this element.
    bool raycastTarget = true;

    virtual void DrawElement(DrawList& list) = 0;

    /// The rectangle's bottom-left and top-right corners in local units.
    Vector2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    Vector2 LocalMax() const { return {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y}; }
    /// Corners in world space, counter-clockwise from the bottom-left.
    void WorldCorners(Vector3 (&corners)[4]) const;
    Color DrawColor() const { return color * tint; }
    /// Where the ray meets this element's plane, in local units (false when parallel or behind).
    bool PlanePoint(const Ray& ray, Vector2& local) const;
    /// Distance along the ray to the rectangle, when the ray meets it.
    bool Raycast(const Ray& ray, float& distance, Vector3& point) const;
    /// A world point in this element's local units.
    Vector2 LocalPoint(Vector3 world) const;
    /// The canvas this element is drawn on (null when not under one).
    Canvas* GetCanvas() const;
    /// Visible: enabled, active, under an enabled canvas.
    bool IsShown() const;
};

}  // namespace engine
