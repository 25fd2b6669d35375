#!/usr/bin/env bash
# Builds what is missing, prepares the local certificate and data folders on first use, starts the
# backend and the room service in the background, runs the game, and stops both servers after.
#   ./play.sh              the game in a window (headless match when there is no display)
#   ./play.sh --headless   a whole headless match against the robot, printing the result
# Any other flags go to the game.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps.sh
jobs=$(scripts/jobs.sh)
build=${BLOCKTOWER_BUILD_DIR:-build-play}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKTOWER_TESTS=OFF -DBLOCKTOWER_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

run=${BLOCKTOWER_RUN_DIR:-$root/.run}
mkdir -p "$run/logs"
client="$build/src/apps/blocktower"
backend="$build/src/apps/blocktower-backend"
rooms="$build/src/apps/blocktower-rooms"

pids=()
stop_servers() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_servers EXIT
trap 'exit 130' INT TERM

game_flags=()
if [ -x "$backend" ]; then
  if [ ! -f "$run/cert/server.crt" ]; then
    scripts/gen-cert.sh "$run/cert" >/dev/null
  fi
  mkdir -p "$run/media"
  "$backend" --listen 127.0.0.1:8000 --db "$run/backend.db" --media-dir "$run/media" \
    --cert "$run/cert/server.crt" --key "$run/cert/server.key" --seed "$root/content/levels" \
    >"$run/logs/backend.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q "listening on" "$run/logs/backend.log" 2>/dev/null && break
    kill -0 "${pids[-1]}" 2>/dev/null || { echo "play: the backend did not start:"; cat "$run/logs/backend.log"; break; }
    sleep 0.1
  done
  game_flags+=(--backend "https://127.0.0.1:8000/" --ca "$run/cert/ca.crt")
  echo "play: backend on https://127.0.0.1:8000/ (log: $run/logs/backend.log)"
fi
if [ -x "$rooms" ]; then
  "$rooms" --listen 127.0.0.1:5055 >"$run/logs/rooms.log" 2>&1 &
  pids+=($!)
  game_flags+=(--rooms 127.0.0.1:5055)
  echo "play: room service on 127.0.0.1:5055 (log: $run/logs/rooms.log)"
fi

headless=0
for arg in "$@"; do
  if [ "$arg" = "--headless" ]; then headless=1; fi
done
if [ "$headless" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; playing a headless match instead"
  set -- --headless "$@"
  headless=1
fi
if [ "$headless" -eq 1 ]; then
  # Headless there is nobody at the table: the bot plays a whole match against the robot.
  set -- --autoplay --quit-after-match --pace fast "$@"
  echo "play: headless match against the robot (log: $run/logs/client.log)"
  "$client" --data-dir "$run/data" "${game_flags[@]}" "$@" 2>"$run/logs/client.log"
else
  "$client" --data-dir "$run/data" "${game_flags[@]}" "$@"
fi
