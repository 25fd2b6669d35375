#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
rows="$(dirname "$0")/../rows.py"
exe="$build/bench/game/game_bench"
[ -x "$exe" ] || exit 0
python3 "$rows" gbench "$exe" 7 <<'SPECS'
game: frame of a match, standard tower standing (no drawing)	GameFrameStandingTower	BarePhysicsFrameStandingTower	physics only	< 1 ms
SPECS
