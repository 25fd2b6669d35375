#pragma once
// A pair of bounds, as the authoring views show key ranges.

namespace TelvarEngine {

struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
};

}  // namespace TelvarEngine
