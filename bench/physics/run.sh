#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
rows="$(dirname "$0")/../rows.py"
exe="${1:?build folder}/bench/physics/physics_bench"
[ -x "$exe" ] || exit 0
python3 "$rows" gbench "$exe" 7 <<'SPECS'
physics: fixed step, game tower standing (asleep)	TowerStepStanding	BareTowerStepStanding	bare Bullet	< 500 us; ratio < 1.2
physics: fixed step, game tower awake (10 substeps)	TowerStepAwake	BareTowerStepAwake	bare Bullet	< 500 us; ratio < 1.2
SPECS
"$exe" --bars | python3 "$rows"
