#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. With BLOCKTOWER_SANITIZE_TESTS=1
# it then builds again under AddressSanitizer and UndefinedBehaviorSanitizer in a second folder and
# runs the unit tests there too (not the end-to-end suite, whose real clients would take too long).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
jobs=$(scripts/jobs.sh)
build=${BLOCKTOWER_BUILD_DIR:-build}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKTOWER_WERROR=ON
cmake --build "$build" -j "$jobs"
export ALSOFT_DRIVERS=null
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"

if [ "${BLOCKTOWER_SANITIZE_TESTS:-0}" = 1 ]; then
  sanitized=${BLOCKTOWER_SANITIZE_BUILD_DIR:-build-sanitize}
  cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKTOWER_WERROR=ON \
    -DBLOCKTOWER_BENCH=OFF -DBLOCKTOWER_SANITIZE=address,undefined
  cmake --build "$sanitized" -j "$jobs"
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Mesa's software rasteriser keeps worker threads (one set per core) and a shader-cache thread
  # alive until its own exit handler stops them, while LeakSanitizer's exit check is suspending
  # every thread: now and then that check then crashes. Drawing in the calling thread with no
  # shader cache leaves no driver thread running at exit; the pictures are the same.
  export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
  ctest --test-dir "$sanitized" --output-on-failure -j "$jobs" -E '^e2e_' "$@"
fi
