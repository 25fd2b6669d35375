#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
exec python3 "$(dirname "$0")/../rows.py" gbench "${1:?build folder}/bench/interaction/interaction_bench" 5 <<'SPECS'
interaction: frame of one physics step, hand holding a grab interactable	HeldGrabStep	BareStep	same world, no hand	
interaction: interactor + held grab interactable, per physics step	HeldGrabStep-BareStep			< 20 us
SPECS
