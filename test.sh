#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
jobs=$(scripts/jobs.sh)
build=${BLOCKTOWER_BUILD_DIR:-build}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKTOWER_WERROR=ON
cmake --build "$build" -j "$jobs"
export ALSOFT_DRIVERS=null
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
