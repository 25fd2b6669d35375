#include "GameIcon.h"

namespace tower {

engine::Picture GameIcon() {
    constexpr int size = 32;
    engine::Picture icon(size, size);
    const engine::Color32 wood{196, 140, 82, 255};
    const engine::Color32 woodDark{150, 100, 55, 255};
    const engine::Color32 bear{120, 70, 40, 255};
    // Layers of three blocks seen from the side: long faces and block ends take turns.
    for (int layer = 0; layer < 7; ++layer) {
        const int top = size - 3 - layer * 3;
        for (int y = top - 2; y <= top; ++y) {
            for (int x = 8; x < 24; ++x) {
                const bool ends = layer % 2 == 1;
                const bool seam = ends && (x == 13 || x == 18);
                icon.SetPixel(x, y, seam || y == top ? woodDark : wood);
            }
        }
    }
    // The bear: a round head with two ears.
    const auto disc = [&](int cx, int cy, int r) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) icon.SetPixel(x, y, bear);
    };
    disc(16, 6, 4);
    disc(12, 2, 2);
    disc(20, 2, 2);
    return icon;
}

}  // namespace tower
