#pragma once
// A polyline drawn as a camera-facing ribbon.

#include <vector>

#include "../math/Color.h"
#include "../math/Vector3.h"
#include "WorldDrawable.h"

namespace engine {

class LineRenderer : public WorldDrawable {
public:
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    void SetPosition(int index, Vector3 point);
    const std::vector<Vector3>& Positions() const { return positions; }
    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

    void Draw(DrawList& list, const Camera& camera) override;

    bool useWorldSpace = true;  ///< else the points are in this object's local space
    bool loop = false;
    float startWidth = 0.01f;  ///< metres
    float endWidth = 0.01f;    ///< metres
    Color startColor = Color::white();
    Color endColor = Color::white();

private:
    std::vector<Vector3> positions;
};

}  // namespace engine
