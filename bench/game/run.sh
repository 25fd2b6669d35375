#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
exe="$build/bench/game/game_bench"
[ -x "$exe" ] || exit 0
json=$("$exe" --benchmark_format=json --benchmark_repetitions=7 --benchmark_report_aggregates_only=true 2>/dev/null)
python3 - "$json" <<'PY'
import json, sys
runs = json.loads(sys.argv[1])["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
        median[r["run_name"].split("/")[0]] = r["real_time"] * scale
ours, base = median.get("GameFrameStandingTower"), median.get("BarePhysicsFrameStandingTower")
if ours is not None and base is not None:
    verdict = "met" if ours < 1.0 else "MISSED"
    print(f"| game: frame of a match, standard tower standing (no drawing) | {ours:.3f} ms | {base:.3f} ms (physics only) | {ours / base:.2f} | < 1 ms {verdict} |")
PY
