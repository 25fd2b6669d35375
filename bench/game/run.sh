#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
exec python3 "$(dirname "$0")/../rows.py" gbench "${1:?build folder}/bench/game/game_bench" 7 <<'SPECS'
game: frame of a match, game tower standing (no drawing)	GameFrameStandingTower	BarePhysicsFrameStandingTower	physics only	< 1 ms
SPECS
