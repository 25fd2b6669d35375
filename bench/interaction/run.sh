#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
rows="$(dirname "$0")/../rows.py"
exe="$build/bench/interaction/interaction_bench"
[ -x "$exe" ] || exit 0
python3 "$rows" gbench "$exe" 5 <<'SPECS'
interaction: frame of one physics step, hand holding a grab interactable	HeldGrabStep	BareStep	same world, no hand	
interaction: interactor + held grab interactable, per physics step	HeldGrabStep-BareStep			< 20 us
SPECS
