#!/usr/bin/env bash
# Backend requests per second with wrk over HTTPS and keep-alive on loopback: the server pinned
# to 2 cores, wrk with 2 connections per server core on other cores, all from one address (so
# without the per-address write rate). Prints table rows.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
binary="$build/src/apps/blocktower-backend"
[ -x "$binary" ] || exit 0
command -v wrk >/dev/null || { printf "backend (wrk missing)\t0\treq/s\t\t\t>= 1\n" | python3 "$here/../rows.py"; exit 0; }

work=$(mktemp -d)
server=""
postgres_dir=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  if [ -n "$postgres_dir" ]; then "$root/scripts/postgres-local.sh" stop "$postgres_dir" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/gen-cert.sh" "$work/cert"
cores=$(nproc)
server_cpus="" client_cpus=""
if [ "$cores" -ge 4 ]; then server_cpus="taskset -c 0,1"; client_cpus="taskset -c 2-$((cores - 1))"; fi

# Starts the backend on a database (an SQLite file or a postgresql:// URI) and gives it 40 statistics.
serve() {
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $server_cpus "$binary" --listen "127.0.0.1:$port" --db "$1" --media-dir "$work/media" \
    --cert "$work/cert/server.crt" --key "$work/cert/server.key" --seed "$root/content/levels" \
    --writes-per-second 0 \
    >"$work/server.log" 2>&1 &
  server=$!
  base="https://127.0.0.1:$port/"
  for _ in $(seq 50); do curl "${curl_tls[@]}" -o /dev/null "$base/health" 2>/dev/null && break; sleep 0.1; done
  for i in $(seq 40); do
    curl "${curl_tls[@]}" -o /dev/null -H 'Content-Type: application/json' \
      -d "{\"stat_id\":0,\"account_id\":$i,\"type_id\":0,\"total_count\":$((i * 37 % 100)),\"total_success\":0,\"total_time\":\"0\",\"info\":\"{}\",\"created_time\":\"2024-01-02 03:04:05Z\"}" "$base/statistics/"
  done
}
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
}
curl_tls=(--silent --show-error --cacert "$work/cert/ca.crt")

# Median requests per second of three runs; non-2xx answers make the run count as 0.
rate() {
  local runs=()
  for _ in 1 2 3; do
    local out
    out=$($client_cpus wrk -t2 -c4 -d3s "$@" 2>&1)
    if grep -q 'Non-2xx' <<<"$out"; then runs+=(0); else runs+=("$(awk '/Requests\/sec/ {printf "%d", $2}' <<<"$out")"); fi
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

serve "$work/backend.db"
health=$(rate "$base/health")
top=$(rate "$base/statistics/?page=1")
own=$(rate -s "$here/get-own-statistics.lua" "$base")
post=$(rate -s "$here/post-statistic.lua" "$base/statistics/")

rows="$here/../rows.py"
tab=$'\t'
python3 "$rows" <<ROWS
backend GET /health (baseline: routing, TLS, one tiny query)${tab}$health${tab}req/s
backend GET /statistics/?page=1 (leaderboard)${tab}$top${tab}req/s${tab}$health${tab}GET /health${tab}>= 10000
backend GET /statistics/?account_id=N (random N, from SQLite)${tab}$own${tab}req/s${tab}$health${tab}GET /health
backend POST /statistics/ (full sync, concurrent writes share a commit)${tab}$post${tab}req/s${tab}$health${tab}GET /health${tab}>= 2000
ROWS

# The same on a PostgreSQL server of the bench's own (list answers are not cached there, since
# other backends may write the same database), beside the SQLite figures of this run.
if [ -x "$root/scripts/postgres-local.sh" ] && ls /usr/lib/postgresql/*/bin/postgres >/dev/null 2>&1; then
  stop_server
  chmod 711 "$work"
  url=$("$root/scripts/postgres-local.sh" start "$work/pg")
  postgres_dir="$work/pg"
  serve "$url"
  pg_top=$(rate "$base/statistics/?page=1")
  pg_own=$(rate -s "$here/get-own-statistics.lua" "$base")
  pg_post=$(rate -s "$here/post-statistic.lua" "$base/statistics/")
  python3 "$rows" <<ROWS
backend on PostgreSQL: GET /statistics/?page=1 (leaderboard, no cache)${tab}$pg_top${tab}req/s${tab}$top${tab}the same on SQLite
backend on PostgreSQL: GET /statistics/?account_id=N${tab}$pg_own${tab}req/s${tab}$own${tab}the same on SQLite
backend on PostgreSQL: POST /statistics/ (synchronous commit)${tab}$pg_post${tab}req/s${tab}$post${tab}the same on SQLite
ROWS
fi

{ printf '\x89PNG\r\n\x1a\n'; head -c $(((1 << 20) - 8)) /dev/urandom; } >"$work/picture.png"
start=$(date +%s%N)
answer=$(curl "${curl_tls[@]}" -F type_id=0 -F path=0 -F "upload=@$work/picture.png;type=image/png" "$base/uploads/")
id=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["media_id"])' "$answer")
curl "${curl_tls[@]}" -o "$work/downloaded.png" "$base/downloads/?media_id=$id"
us=$(( ($(date +%s%N) - start) / 1000 ))
same=0
cmp -s "$work/picture.png" "$work/downloaded.png" && same=1
printf 'backend 1 MiB picture upload + download\t%s\tus\t\t\tbyte for byte\t%s\n' "$us" "$same" | python3 "$rows"
