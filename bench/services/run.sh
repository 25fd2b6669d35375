#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
rows="$(dirname "$0")/../rows.py"
exe="$build/bench/services/services_bench"
[ -x "$exe" ] || exit 0
python3 "$rows" gbench "$exe" 5 <<'SPECS'
services: picture cache load, 20 shipped level pictures	LevelManagerLoad/0	BareDecode/0	bare read + decode	< 50 ms
services: picture cache load, 20 noisy 256x256 pictures	LevelManagerLoad/1	BareDecode/1	bare read + decode	< 50 ms
SPECS
