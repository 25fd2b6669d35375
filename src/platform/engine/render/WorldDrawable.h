#pragma once
// A component that draws itself as blended triangles (lines, particles, text, canvases).
// The renderer asks each one in increasing sortingOrder, then from far to near.

#include "../core/Component.h"
#include "../core/Transform.h"
#include "DrawList.h"

namespace engine {

class Camera;

class WorldDrawable : public Component {
public:
    virtual void Draw(DrawList& list, const Camera& camera) = 0;
    /// Where distance to the camera is measured from for sorting.
    virtual Vector3 SortPosition() const { return GetTransform()->Position(); }

    int sortingOrder = 0;
};

}  // namespace engine
