#!/usr/bin/env bash
# Writes the shipped levels under content/levels/ with the game's own generator: every tower built
# from the game's pieces, settled by its physics and photographed by its renderer.
#   scripts/gen-levels.sh [levels-dir]      (builds the client in $BLOCKTOWER_BUILD_DIR, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BLOCKTOWER_BUILD_DIR:-$root/build}
cmake --build "$build" --target blocktower >/dev/null
ALSOFT_DRIVERS=null exec "$build/src/apps/blocktower" --generate-levels "${1:-$root/content/levels}"
