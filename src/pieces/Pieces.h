#pragma once
// The table of the game's piece types: the templates, the edit page's dispensers, the level
// generator, the tests' tower and the benches all build from it.

#include <span>
#include <string_view>

#include "PieceType.h"

namespace tower::pieces {

// Hard wood: about 0.017 kg for the standard 75 x 25 x 25 mm block.
inline constexpr PieceType Block{"Block", {0.075f, 0.025f, 0.025f}, 0.017f, {0.80f, 0.62f, 0.40f, 1.0f}, "Distructable",
                                 "BlockItem"};
inline constexpr PieceType LongBlock{"LongBlock", {0.1125f, 0.025f, 0.025f}, 0.0255f, {0.62f, 0.42f, 0.25f, 1.0f},
                                     "Distructable", "BlockItem"};
inline constexpr PieceType CubeBlock{"CubeBlock", {0.025f, 0.025f, 0.025f}, 0.0057f, {0.90f, 0.75f, 0.50f, 1.0f},
                                     "Distructable", "BlockItem"};
inline constexpr PieceType FlatBlock{"FlatBlock", {0.075f, 0.0125f, 0.025f}, 0.0085f, {0.72f, 0.55f, 0.36f, 1.0f},
                                     "Distructable", "BlockItem"};
/// The target is a cube: a ball on a block keeps rolling and keeps the whole tower awake. Its
/// look is the toy bear, which sits on the cube's centre.
inline constexpr PieceType BearToy{"BearToy", {0.04f, 0.04f, 0.04f}, 0.005f, {1.0f, 0.1f, 0.1f, 1.0f}, "Target",
                                   "Target"};
/// The room's fixed parts: the table the tower stands on and the floor around it.
inline constexpr PieceType Desk{"Desk", {1.0f, 0.8f, 0.6f}, 0.0f, {0.35f, 0.22f, 0.12f, 1.0f}, "Desk", "Untagged"};
inline constexpr PieceType Floor{"Floor", {8.0f, 0.1f, 8.0f}, 0.0f, {0.45f, 0.47f, 0.50f, 1.0f}, "Ground", "Untagged"};

/// Every kind of block, the standard one first.
inline constexpr PieceType BlockTypes[] = {Block, LongBlock, CubeBlock, FlatBlock};

/// Centre distance of neighbouring blocks in a layer: a block's width and a 0.5 mm gap, metres.
inline constexpr float SlotPitch = 0.0255f;

/// The block type of that template name, or nullptr.
const PieceType* FindBlockType(std::string_view name);

}  // namespace tower::pieces
