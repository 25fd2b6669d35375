#!/usr/bin/env bash
# Renders every screen a player meets, in English and Chinese, at 1600x900 and 1280x720, off
# screen (a virtual display of its own) as PNG files in OUTDIR:
#   main-menu, level-page, match-your-turn, match-robot-turn, scoring, result, edit-page, settings
# each as LANGUAGE-WIDTHxHEIGHT-SCREEN.png. The game runs against its own local backend and room
# service, and is driven with X input events aimed at what its trace says is on screen.
#   scripts/screens.sh OUTDIR      (build folder: $BLOCKTOWER_BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:?usage: scripts/screens.sh OUTDIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
build=${BLOCKTOWER_BUILD_DIR:-build}
bin="$root/$build/src/apps"
for program in blocktower blocktower-backend blocktower-rooms; do
  [ -x "$bin/$program" ] || { echo "screens: $bin/$program is missing; build first" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

scripts/gen-cert.sh "$work/cert" >/dev/null
mkdir -p "$work/media"
"$bin/blocktower-backend" --listen 127.0.0.1:0 --db "$work/backend.db" --media-dir "$work/media" \
  --cert "$work/cert/server.crt" --key "$work/cert/server.key" --seed "$root/content/levels" >"$work/backend.log" 2>&1 &
pids+=($!)
"$bin/blocktower-rooms" --listen 127.0.0.1:0 >"$work/rooms.log" 2>&1 &
pids+=($!)
port() {
  for _ in $(seq 100); do
    p=$(grep -o 'listening on 127.0.0.1:[0-9]*' "$1" 2>/dev/null | head -1 | sed 's/.*://')
    [ -n "$p" ] && { echo "$p"; return; }
    sleep 0.1
  done
  echo "screens: no port in $1" >&2; exit 1
}
backend_port=$(port "$work/backend.log")
rooms_port=$(port "$work/rooms.log")

for size in 1600x900 1280x720; do
  width=${size%x*}
  height=${size#*x}
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  pids+=($xvfb)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=":$(cat "$work/display")"
  for language in English Chinese; do
    trace="$work/trace-$language-$size.jsonl"
    DISPLAY=$display ALSOFT_DRIVERS=null "$bin/blocktower" --width "$width" --height "$height" --language "$language" \
      --data-dir "$work/data" --backend "https://127.0.0.1:$backend_port/" --ca "$work/cert/ca.crt" \
      --rooms "127.0.0.1:$rooms_port" --config "$work/none.json" --rounds 1 --win-screen-timeout 3 \
      --trace "$trace" >"$work/client.log" 2>&1 &
    client=$!
    DISPLAY=$display python3 scripts/screens-tour.py "$trace" "$out/${language,,}-$size"
    kill "$client" 2>/dev/null || true
    wait "$client" 2>/dev/null || true
  done
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$work/display"
done
echo "screens: pictures in $out"
