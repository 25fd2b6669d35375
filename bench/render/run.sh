#!/usr/bin/env bash
# Prints this area's rows of the benchmark table, given the build folder.
set -euo pipefail
build=${1:?build folder}
rows="$(dirname "$0")/../rows.py"
exe="$build/bench/render/render_bench"
[ -x "$exe" ] || exit 0
python3 "$rows" gbench "$exe" 5 <<'SPECS'
render: headless frame, nothing drawn	HeadlessEmptyFrame	BareWorldStep	BareWorldStep	< 200 us
render: headless frame, test scene (not drawn)	HeadlessTestSceneFrame	BareWorldStep	BareWorldStep	< 200 us
render: off-screen picture 640x360, test scene (llvmpipe)	OffscreenTestScenePicture			
SPECS
