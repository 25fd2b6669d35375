#!/usr/bin/env bash
# Builds in Release and prints one table of every benchmark. Each area's bench/<area>/run.sh
# prints its own rows, given the build folder, through bench/rows.py (one unit per column).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BLOCKTOWER_BENCH_BUILD_DIR:-build-bench}
jobs=$(scripts/jobs.sh)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBLOCKTOWER_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
export ALSOFT_DRIVERS=null
python3 bench/rows.py header
for area in physics render rooms backend game services interaction; do
  "bench/$area/run.sh" "$build"
done
