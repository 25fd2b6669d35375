#pragma once
// The exploration grid: the tower's awake cost and stability rows on bare Bullet for each
// setting tried, printed as a table, so the engine's choice can be revisited.

#include <string>
#include <vector>

#include "SolverSettings.h"

/// The settings tried: 10 x 10 without anchors (the old engine settings) first, then the engine's.
std::vector<SolverSettings> SweepGrid();
/// Prints the grid (awake cost; with stability, every row on the exact and `jittered` builds).
/// shard/shards splits the grid between processes; match keeps only labels that contain it.
void PrintSweep(bool withStability, int jittered, int shard, int shards, const std::string& match);
