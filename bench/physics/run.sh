#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder. The exploration grid
# is not part of it: physics_bench --sweep [--stability] prints it (long).
set -euo pipefail
rows="$(dirname "$0")/../rows.py"
exe="${1:?build folder}/bench/physics/physics_bench"
[ -x "$exe" ] || exit 0
"$exe" | python3 "$rows"
