#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
python3 "$(dirname "$0")/../rows.py" gbench "${1:?build folder}/bench/render/render_bench" 5 <<'SPECS'
render: headless frame, nothing drawn	HeadlessEmptyFrame	BareWorldStep	BareWorldStep	< 200 us
render: headless frame, test scene (not drawn)	HeadlessTestSceneFrame	BareWorldStep	BareWorldStep	< 200 us
render: off-screen picture 640x360, test scene (llvmpipe)	OffscreenTestScenePicture			
SPECS
"$(dirname "$0")/idle-menu-cpu.sh" "$1" | python3 "$(dirname "$0")/../rows.py"
