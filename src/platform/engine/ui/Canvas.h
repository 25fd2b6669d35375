#pragma once
// A world-space panel: its UI elements (components on it and its descendants) are drawn in
// hierarchy order, later ones over earlier ones. Scale the canvas object to turn canvas units
// into metres (e.g. 0.001 for a millimetre per unit).

#include "../render/WorldDrawable.h"

namespace engine {

class Canvas : public WorldDrawable {
public:
    void Draw(DrawList& list, const Camera& camera) override;
    /// The middle of what it draws, which may hang far from the canvas object itself: a panel
    /// sorts among the other blended things where it is seen.
    Vector3 SortPosition() const override;
};

}  // namespace engine
