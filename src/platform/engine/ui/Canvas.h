#pragma once
// A world-space panel: its UI elements (components on it and its descendants) are drawn in
// hierarchy order, later ones over earlier ones. Scale the canvas object to turn canvas units
// into metres (e.g. 0.001 for a millimetre per unit).

#include "../render/WorldDrawable.h"

namespace engine {

class Canvas : public WorldDrawable {
public:
    void Draw(DrawList& list, const Camera& camera) override;
};

}  // namespace engine
