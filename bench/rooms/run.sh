#!/usr/bin/env bash
# Room service benches: relay round trip beside a bare ENet relay, and server load.
set -euo pipefail
build=${1:-build-bench}
"$build/bench/rooms/rooms_relay_bench"
"$build/bench/rooms/rooms_load_bench"
