#pragma once
// Which pairs of layers collide (all of them unless told otherwise). Symmetric.

#include <array>
#include <cstdint>

#include "../core/Layers.h"

namespace engine {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { rows.fill(0xFFFFFFFFu); }

    bool Collides(int a, int b) const {
        if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
        return (rows[static_cast<size_t>(a)] & (1u << b)) != 0;
    }
    /// False (and nothing changed) when a layer is out of range.
    bool SetCollides(int a, int b, bool collide) {
        if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
        auto set = [&](int row, int column) {
            auto& bits = rows[static_cast<size_t>(row)];
            bits = collide ? (bits | (1u << column)) : (bits & ~(1u << column));
        };
        set(a, b);
        set(b, a);
        return true;
    }

private:
    std::array<std::uint32_t, LayerCount> rows{};
};

}  // namespace engine
