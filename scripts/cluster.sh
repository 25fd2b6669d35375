#!/usr/bin/env bash
# Runs the game's servers the way an installation that outgrew one process does, all on loopback:
# PostgreSQL, two backends sharing it behind one address (HAProxy passing TLS through, round
# robin, each backend health-checked), Redis, three room servers listed in it and the matchmaker
# in front of them, where the game connects. Stops everything on Ctrl-C.
#   scripts/cluster.sh                    start and wait; prints the game's flags
#   scripts/cluster.sh --headless-match   start, play one headless bot match through it, stop
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh
jobs=$(scripts/jobs.sh)
build=${BLOCKTOWER_BUILD_DIR:-build-play}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKTOWER_TESTS=OFF -DBLOCKTOWER_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
client="$build/src/apps/blocktower"
backend="$build/src/apps/blocktower-backend"
rooms="$build/src/apps/blocktower-rooms"

run=${BLOCKTOWER_CLUSTER_DIR:-$root/.run/cluster}
mkdir -p "$run/logs" "$run/media"
# The database server runs as the unprivileged postgres user when this runs as root.
chmod 711 "$run"
front_port=8000 backend_ports=(8001 8002) rooms_port=5055 room_server_ports=(5056 5057 5058) postgres_port=55432

pids=()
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
  pids+=($!)
  wait_listening "$run/logs/backend-$port.log" "${pids[-1]}"
  echo "cluster: backend on 127.0.0.1:$port (log: $run/logs/backend-$port.log)"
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
pids+=($!)
for _ in $(seq 100); do
  curl --silent --cacert "$run/cert/ca.crt" -o /dev/null "https://127.0.0.1:$front_port/health" && break
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "cluster: HAProxy did not start:"; cat "$run/logs/haproxy.log"; exit 1; }
  sleep 0.1
done
echo "cluster: backends behind https://127.0.0.1:$front_port/ (log: $run/logs/haproxy.log)"

mkdir -p "$run/redis"
redis-server --port 0 --unixsocket "$run/redis/redis.sock" --unixsocketperm 700 --save "" --appendonly no \
  --dir "$run/redis" >"$run/logs/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -S "$run/redis/redis.sock" ] && break
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "cluster: Redis did not start:"; cat "$run/logs/redis.log"; exit 1; }
  sleep 0.1
done
registry="unix://$run/redis/redis.sock"
echo "cluster: Redis registry at $registry (log: $run/logs/redis.log)"

for port in "${room_server_ports[@]}"; do
  "$rooms" --listen "127.0.0.1:$port" --registry "$registry" >"$run/logs/rooms-$port.log" 2>&1 &
  pids+=($!)
  wait_listening "$run/logs/rooms-$port.log" "${pids[-1]}"
  echo "cluster: room server on 127.0.0.1:$port (log: $run/logs/rooms-$port.log)"
done
"$rooms" --matchmaker --listen "127.0.0.1:$rooms_port" --registry "$registry" >"$run/logs/matchmaker.log" 2>&1 &
pids+=($!)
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
wait -n "${pids[@]}"
