#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
exec python3 "$(dirname "$0")/../rows.py" gbench "${1:?build folder}/bench/services/services_bench" 5 <<'SPECS'
services: picture cache load, 20 shipped level pictures	LevelManagerLoad/0	BareDecode/0	bare read + decode	< 50 ms
services: picture cache load, 20 noisy 256x256 pictures	LevelManagerLoad/1	BareDecode/1	bare read + decode	< 50 ms
SPECS
