#!/usr/bin/env bash
# Runs the game's servers the way an installation that outgrew one process does, all on loopback:
# PostgreSQL, two backends sharing it behind one address (HAProxy passing TLS through, round
# robin, each backend health-checked), Redis, three room servers listed in it and the matchmaker
# in front of them, where the game connects. Stops everything on Ctrl-C.
#   scripts/cluster.sh                    start and wait; prints the game's flags
#   scripts/cluster.sh --headless-match   start, play one headless bot match through it, stop
# Environment:
#   BLOCKTOWER_BUILD_DIR     build folder (default build-play, configured here without tests);
#                            one that is configured already is only built, never reconfigured
#   BLOCKTOWER_CLUSTER_DIR   state, logs and certificates (default .run/cluster)
#   BLOCKTOWER_CLUSTER_PORT  first of eight loopback ports in a row: the backends' front, the two
#                            backends, the matchmaker, three room servers, PostgreSQL; unset:
#                            8000, 8001-8002, 5055, 5056-5058 and 55432
#
# Trying it as an operator would:
#   1. scripts/cluster.sh, and wait for "Ctrl-C stops everything"; it prints the game's flags.
#   2. Play: the printed blocktower command (add --autoplay --quit-after-match for a bot match).
#      Each backend's log has a line per request: round robin sends a client's connections to
#      both. `redis-cli -s .run/cluster/redis/redis.sock keys '*'` lists the room servers.
#   3. A room server lost: kill -9 the pid that the script printed for it, mid-match. Its players
#      get the room service's popup and are back at the menu; it leaves the registry within three
#      seconds and new rooms go to the others. The rest keeps running; the script says what died.
#   4. Ctrl-C, or `kill` of the script's pid when it runs in the background (a background job
#      of a script ignores SIGINT): every server stops, PostgreSQL too; nothing is left running.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh
jobs=$(scripts/jobs.sh)
build=${BLOCKTOWER_BUILD_DIR:-build-play}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKTOWER_TESTS=OFF -DBLOCKTOWER_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target blocktower blocktower-backend blocktower-rooms
client="$build/src/apps/blocktower"
backend="$build/src/apps/blocktower-backend"
rooms="$build/src/apps/blocktower-rooms"

run=${BLOCKTOWER_CLUSTER_DIR:-$root/.run/cluster}
mkdir -p "$run/logs" "$run/media"
# The database server runs as the unprivileged postgres user when this runs as root.
chmod 711 "$run"
if [ -n "${BLOCKTOWER_CLUSTER_PORT:-}" ]; then
  p=$BLOCKTOWER_CLUSTER_PORT
  front_port=$p backend_ports=($((p + 1)) $((p + 2))) rooms_port=$((p + 3))
  room_server_ports=($((p + 4)) $((p + 5)) $((p + 6))) postgres_port=$((p + 7))
else
  front_port=8000 backend_ports=(8001 8002) rooms_port=5055 room_server_ports=(5056 5057 5058) postgres_port=55432
fi

pids=() names=()
# started NAME: the server just started in the background, stopped with the rest.
started() {
  pids+=($!)
  names+=("$1")
}
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  scripts/postgres-local.sh stop "$run/pg" || true
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# Waits for "listening on" in a server's log; gives up with the log when the server exits.
wait_listening() {
  local log=$1 pid=$2
  for _ in $(seq 100); do
    grep -q "listening on" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || { echo "cluster: a server did not start:"; cat "$log"; exit 1; }
    sleep 0.1
  done
}

[ -f "$run/cert/server.crt" ] || scripts/gen-cert.sh "$run/cert" >/dev/null
database=$(scripts/postgres-local.sh start "$run/pg" "$postgres_port")
echo "cluster: PostgreSQL at $database (log: $run/pg/server.log)"

# Behind the proxy every connection comes from the proxy's address; HAProxy names the client in a
# PROXY protocol header, which the backends believe from its address only, so their per-address
# connection and write limits count each player, not the proxy.
for port in "${backend_ports[@]}"; do
  "$backend" --listen "127.0.0.1:$port" --db "$database" --media-dir "$run/media" \
    --cert "$run/cert/server.crt" --key "$run/cert/server.key" --seed "$root/content/levels" \
    --proxy-protocol-from 127.0.0.1 \
    >"$run/logs/backend-$port.log" 2>&1 &
  started "backend on 127.0.0.1:$port"
  wait_listening "$run/logs/backend-$port.log" "${pids[-1]}"
  echo "cluster: backend on 127.0.0.1:$port, pid ${pids[-1]} (log: $run/logs/backend-$port.log)"
done

cat >"$run/haproxy.cfg" <<CFG
global
  maxconn 4096
defaults
  mode tcp
  timeout connect 2s
  timeout client 60s
  timeout server 60s
frontend backends
  bind 127.0.0.1:$front_port
  # The backends apply their limits per client; this bounds one client's connections across
  # all of them together.
  stick-table type ip size 100k expire 30s store conn_cur
  tcp-request connection track-sc0 src
  tcp-request connection reject if { sc0_conn_cur gt 128 }
  default_backend backends
backend backends
  balance roundrobin
  # send-proxy-v2: each connection opens with a header naming the client; the health checks send
  # one too (a LOCAL one), as the backends take no connection from here without it.
$(for port in "${backend_ports[@]}"; do echo "  server backend-$port 127.0.0.1:$port send-proxy-v2 check check-send-proxy inter 1s"; done)
CFG
haproxy -db -f "$run/haproxy.cfg" >"$run/logs/haproxy.log" 2>&1 &
started "HAProxy"
for _ in $(seq 100); do
  curl --silent --cacert "$run/cert/ca.crt" -o /dev/null "https://127.0.0.1:$front_port/health" && break
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "cluster: HAProxy did not start:"; cat "$run/logs/haproxy.log"; exit 1; }
  sleep 0.1
done
echo "cluster: backends behind https://127.0.0.1:$front_port/ (log: $run/logs/haproxy.log)"

mkdir -p "$run/redis"
redis-server --port 0 --unixsocket "$run/redis/redis.sock" --unixsocketperm 700 --save "" --appendonly no \
  --dir "$run/redis" >"$run/logs/redis.log" 2>&1 &
started "Redis"
for _ in $(seq 100); do
  [ -S "$run/redis/redis.sock" ] && break
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "cluster: Redis did not start:"; cat "$run/logs/redis.log"; exit 1; }
  sleep 0.1
done
registry="unix://$run/redis/redis.sock"
echo "cluster: Redis registry at $registry (log: $run/logs/redis.log)"

for port in "${room_server_ports[@]}"; do
  "$rooms" --listen "127.0.0.1:$port" --registry "$registry" >"$run/logs/rooms-$port.log" 2>&1 &
  started "room server on 127.0.0.1:$port"
  wait_listening "$run/logs/rooms-$port.log" "${pids[-1]}"
  echo "cluster: room server on 127.0.0.1:$port, pid ${pids[-1]} (log: $run/logs/rooms-$port.log)"
done
"$rooms" --matchmaker --listen "127.0.0.1:$rooms_port" --registry "$registry" >"$run/logs/matchmaker.log" 2>&1 &
started "matchmaker"
wait_listening "$run/logs/matchmaker.log" "${pids[-1]}"
echo "cluster: matchmaker on 127.0.0.1:$rooms_port (log: $run/logs/matchmaker.log)"

game_flags=(--backend "https://127.0.0.1:$front_port/" --ca "$run/cert/ca.crt" --rooms "127.0.0.1:$rooms_port")
if [ "${1:-}" = "--headless-match" ]; then
  "$client" --headless --autoplay --quit-after-match --pace fast --data-dir "$run/client" "${game_flags[@]}" \
    2>"$run/logs/client.log"
  exit
fi
echo "cluster: play with $client ${game_flags[*]}"
echo "cluster: Ctrl-C stops everything"
# A server that dies (say a room server killed to see its players sent back to the menu) is
# reported; the others keep serving until Ctrl-C, or until none is left.
live=("${!pids[@]}")
while [ "${#live[@]}" -gt 0 ]; do
  waiting=()
  for i in "${live[@]}"; do waiting+=("${pids[$i]}"); done
  wait -n "${waiting[@]}" 2>/dev/null || true
  still=()
  for i in "${live[@]}"; do
    if kill -0 "${pids[$i]}" 2>/dev/null; then still+=("$i"); else echo "cluster: the ${names[$i]} (pid ${pids[$i]}) exited"; fi
  done
  live=("${still[@]}")
done
