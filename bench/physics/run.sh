#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
exe="$build/bench/physics/physics_bench"
[ -x "$exe" ] || exit 0
json=$("$exe" --benchmark_format=json --benchmark_repetitions=7 --benchmark_report_aggregates_only=true 2>/dev/null)
python3 - "$json" <<'PY'
import json, sys
runs = json.loads(sys.argv[1])["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
        median[r["run_name"].split("/")[0]] = r["real_time"] * scale  # milliseconds
def show(ms):
    return f"{ms * 1000:.1f} us" if ms < 0.1 else f"{ms:.3f} ms"
def row(label, name, baseline, bar_ms):
    ours, base = median.get(name), median.get(baseline)
    if ours is None or base is None:
        return
    ratio = ours / base
    verdict = "met" if ours < bar_ms and ratio < 1.2 else "MISSED"
    print(f"| {label} | {show(ours)} | {show(base)} (bare Bullet) | {ratio:.2f} | < {bar_ms} ms, ratio < 1.20 {verdict} |")
row("physics: fixed step, standard tower standing (asleep)", "TowerStepStanding", "BareTowerStepStanding", 0.5)
row("physics: fixed step, standard tower awake (10 substeps)", "TowerStepAwake", "BareTowerStepAwake", 0.5)
PY
"$exe" --bars
