#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
exe="$build/bench/services/services_bench"
[ -x "$exe" ] || exit 0
json=$("$exe" --benchmark_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null)
python3 - "$json" <<'PY'
import json, sys
runs = json.loads(sys.argv[1])["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
        median[r["run_name"]] = r["real_time"] * scale  # milliseconds
def row(name, run, baseline, bar_ms):
    value, base = median[run], median[baseline]
    verdict = "ok" if value < bar_ms else "MISSED"
    print(f"| services: {name} | {value:.2f} ms | {base:.2f} ms (bare read + decode) | {value / base:.2f} | < {bar_ms} ms: {verdict} |")
row("picture cache load, 20 shipped level pictures", "LevelManagerLoad/0", "BareDecode/0", 50)
row("picture cache load, 20 noisy 256x256 pictures", "LevelManagerLoad/1", "BareDecode/1", 50)
PY
