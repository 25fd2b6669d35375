#!/usr/bin/env python3
"""Formats benchmark table rows so that every area prints the same columns in the same units.

Every time is shown in microseconds and every rate in requests per second, whatever unit the
measurement came in, so that one column of the table can be read down without converting.

  rows.py header                      the table's header
  rows.py                             rows from measurements on stdin, one a line, tab-separated:
                                        label, value, unit[, baseline, baseline note, bar[, also]]
  rows.py gbench EXE REPETITIONS      runs a Google Benchmark binary (if built) and prints rows for the
                                        specs on stdin, one a line, tab-separated:
                                        label, run, baseline run, baseline note, bar
                                      where a run is a benchmark name or "A-B" (A's median minus B's)

A bar is one or more conditions joined by ";", each "OP LIMIT [UNIT]" on the value or
"ratio OP LIMIT" on value / baseline (OP one of < <= > >= ==), or words naming what the bench
checked itself; "also" is 1 or 0 for what the bench checked itself (say, every room opened).
An empty field means none.
"""

import json
import operator
import os
import subprocess
import sys

TIME_IN_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
SHOWN_TIME = "us"
COMPARE = {"<": operator.lt, "<=": operator.le, ">": operator.gt, ">=": operator.ge, "==": operator.eq}


def normalise(value, unit):
    """The value in the unit its column shows."""
    if unit in TIME_IN_US:
        return value * TIME_IN_US[unit], SHOWN_TIME
    return value, unit


def number(value):
    if value == int(value):
        return f"{int(value)}"
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def quantity(value, unit):
    return f"{number(value)} {unit}".rstrip()


def verdict(bar, value, unit, ratio, also):
    """The bar column: each condition in the shown unit, then met or MISSED."""
    if not bar:
        return "-"
    shown, ok = [], also
    for condition in filter(None, (c.strip() for c in bar.split(";"))):
        words = condition.split()
        if words[0] not in COMPARE and words[0] != "ratio":
            shown.append(condition)  # checked by the bench itself, given as "also"
        elif words[0] == "ratio":
            op, limit = words[1], float(words[2])
            ok = ok and ratio is not None and COMPARE[op](ratio, limit)
            shown.append(f"ratio {op} {limit:.2f}")
        else:
            op, limit = words[0], float(words[1])
            limit, limit_unit = normalise(limit, words[2] if len(words) > 2 else unit)
            if limit_unit != unit:
                raise ValueError(f"bar {condition!r} is not in {unit}")
            ok = ok and COMPARE[op](value, limit)
            shown.append(f"{op} {quantity(limit, unit)}")
    return f"{', '.join(shown)}: {'met' if ok else 'MISSED'}"


def row(label, value, unit, baseline=None, baseline_note="", bar="", also=True):
    """One table row; value and baseline are in unit, which may be any time unit."""
    value, shown_unit = normalise(value, unit)
    ratio = None
    base_text = "-"
    if baseline is not None:
        baseline, _ = normalise(baseline, unit)
        ratio = value / baseline if baseline > 0 else None
        base_text = f"{quantity(baseline, shown_unit)} ({baseline_note})" if baseline_note else quantity(baseline, shown_unit)
    ratio_text = f"{ratio:.2f}" if ratio is not None else "-"
    print(f"| {label} | {quantity(value, shown_unit)} | {base_text} | {ratio_text} | {verdict(bar, value, shown_unit, ratio, also)} |")


def fields(line, count):
    parts = line.rstrip("\n").split("\t")
    return parts + [""] * (count - len(parts))


def measurements(lines):
    for line in lines:
        if not line.strip():
            continue
        label, value, unit, baseline, note, bar, also = fields(line, 7)
        row(label, float(value), unit, float(baseline) if baseline else None, note, bar, also != "0")


def gbench_medians(exe, repetitions):
    """Median real time of every benchmark of the binary, in microseconds, by run name."""
    out = subprocess.run([exe, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    medians = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        us = run["real_time"] * TIME_IN_US[run["time_unit"]]
        medians[run["run_name"]] = us
        medians.setdefault(run["run_name"].split("/")[0], us)
    return medians


def run_value(medians, run):
    if run in medians:
        return medians[run]
    minuend, _, subtrahend = run.partition("-")
    return medians[minuend] - medians[subtrahend]


def gbench(exe, repetitions, specs):
    if not os.access(exe, os.X_OK):
        return  # that area was not built (no Google Benchmark)
    medians = gbench_medians(exe, repetitions)
    for spec in specs:
        if not spec.strip():
            continue
        label, run, baseline_run, note, bar = fields(spec, 5)
        baseline = run_value(medians, baseline_run) if baseline_run else None
        row(label, run_value(medians, run), "us", baseline, note, bar)


def main(args):
    if args[:1] == ["header"]:
        print("| benchmark | median | baseline | ratio | bar |")
        print("|---|---|---|---|---|")
    elif args[:1] == ["gbench"] and len(args) == 3:
        gbench(args[1], int(args[2]), sys.stdin)
    elif not args:
        measurements(sys.stdin)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
