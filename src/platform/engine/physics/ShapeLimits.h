#pragma once
// Bounds on shape parameters and the margin Bullet keeps around boxes.

#include <algorithm>

namespace engine::ShapeLimits {

/// Smallest size or radius a shape may have, metres.
inline constexpr float MinimumExtent = 1e-4f;
/// Collision margin of a box with this smallest half extent, metres: small next to tabletop pieces.
inline float BoxMargin(float smallestHalfExtent) { return std::min(0.001f, 0.25f * smallestHalfExtent); }

}  // namespace engine::ShapeLimits
