#!/usr/bin/env bash
# Client CPU in the idle main menu, in a 1280x720 window on a virtual display (Xvfb, software
# OpenGL): the default frame pacing beside the uncapped loop (--fps 0). Prints rows.py lines.
#   idle-menu-cpu.sh BUILD [SECONDS]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-10}
client="$build/src/apps/blocktower"
[ -x "$client" ] && command -v Xvfb >/dev/null || exit 0
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"

# Cores used by the client over the measuring window, after it has settled in the menu.
cores() {
  DISPLAY=$display ALSOFT_DRIVERS=null "$client" --width 1280 --height 720 --data-dir "$work/data" \
    --backend https://127.0.0.1:9/ --config "$work/none.json" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local tick before after
  tick=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  python3 -c "print(round(($after - $before) / ($tick * $seconds), 2))"
}
capped=$(cores)
uncapped=$(cores --fps 0)
printf 'client: idle main menu CPU, window on Xvfb (default pacing)\t%s\tcores\t%s\tuncapped loop\t<= 2 cores\n' "$capped" "$uncapped"
