#!/usr/bin/env bash
# Room service benches: relay round trip beside a bare ENet relay, and server load.
set -euo pipefail
build=${1:-build-bench}
rows="$(dirname "$0")/../rows.py"
[ -x "$build/bench/rooms/rooms_relay_bench" ] || exit 0
{ "$build/bench/rooms/rooms_relay_bench"; "$build/bench/rooms/rooms_load_bench"; } | python3 "$rows"
