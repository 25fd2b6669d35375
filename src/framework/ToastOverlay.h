#pragma once
// Draws the toast on its object over every camera that draws to the screen.

#include <limits>

#include "platform/engine/render/WorldDrawable.h"

namespace TelvarEngine {

class ToastOverlay final : public engine::WorldDrawable {
public:
    ToastOverlay() { sortingOrder = std::numeric_limits<int>::max(); }

    void Draw(engine::DrawList& list, const engine::Camera& camera) override;
};

}  // namespace TelvarEngine
