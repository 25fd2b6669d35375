#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
exe="$build/bench/render/render_bench"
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
def show(ms):
    return f"{ms * 1000:.2f} us" if ms < 0.1 else f"{ms:.3f} ms"
def row(name, value, baseline_name, bar_ms):
    base = median.get(baseline_name) if baseline_name else None
    baseline = f"{show(base)} ({baseline_name})" if base else "-"
    ratio = f"{value / base:.2f}" if base else "-"
    bar = "-" if bar_ms is None else f"< {bar_ms} ms: {'ok' if value < bar_ms else 'MISSED'}"
    print(f"| render: {name} | {show(value)} | {baseline} | {ratio} | {bar} |")
row("headless frame, nothing drawn", median["HeadlessEmptyFrame"], "BareWorldStep", 0.2)
row("headless frame, test scene (not drawn)", median["HeadlessTestSceneFrame"], "BareWorldStep", 0.2)
row("off-screen picture 640x360, test scene (llvmpipe)", median["OffscreenTestScenePicture"], None, None)
PY
