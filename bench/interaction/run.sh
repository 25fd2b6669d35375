#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
exe="$build/bench/interaction/interaction_bench"
[ -x "$exe" ] || exit 0
json=$("$exe" --benchmark_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null)
python3 - "$json" <<'PY'
import json, sys
runs = json.loads(sys.argv[1])["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[r["time_unit"]]
        median[r["run_name"]] = r["real_time"] * scale  # microseconds
bare = median["BareStep"]
held = median["HeldGrabStep"]
extra = held - bare
print(f"| interaction: frame of one physics step, hand holding a grab interactable | {held:.2f} us | {bare:.2f} us (same world, no hand) | {held / bare:.2f} | - |")
print(f"| interaction: interactor + held grab interactable, per physics step | {extra:.2f} us | - | - | < 20 us: {'ok' if extra < 20 else 'MISSED'} |")
PY
