#!/usr/bin/env bash
# Builds in Release and prints one table of every benchmark. Each area's bench/<area>/run.sh
# prints its own rows ("| name | median | baseline | ratio | bar |") given the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BLOCKTOWER_BENCH_BUILD_DIR:-build-bench}
jobs=$(scripts/jobs.sh)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBLOCKTOWER_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
export ALSOFT_DRIVERS=null
echo "| benchmark | median | baseline | ratio | bar |"
echo "|---|---|---|---|---|"
for area in core physics render rooms rest backend game services interaction; do
  if [ -x "bench/$area/run.sh" ]; then
    "bench/$area/run.sh" "$build"
  fi
done
