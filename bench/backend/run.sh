#!/usr/bin/env bash
# Backend requests per second with wrk over HTTPS and keep-alive on loopback: the server pinned
# to 2 cores, wrk with 2 connections per server core on other cores, all from one address (so
# without the per-address write rate). Prints table rows.
#   run.sh BUILD_DIR                      this build's backend on SQLite, then on PostgreSQL
#   run.sh BUILD_DIR --vs OTHER_BACKEND [ROUNDS]
#                                         this build's backend beside another blocktower-backend
#                                         binary (say, one built from an older commit), both
#                                         serving at once on the same cores, each figure measured
#                                         A B A B ... ROUNDS times (default 5) with the same load;
#                                         rows show both medians, the ratio of the medians and
#                                         each side's min..max; on SQLite, then both on one
#                                         PostgreSQL database
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [--vs OTHER_BACKEND [ROUNDS]]}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
binary="$build/src/apps/blocktower-backend"
other=""
rounds=5
if [ "${2:-}" = "--vs" ]; then
  other=${3:?run.sh BUILD_DIR --vs OTHER_BACKEND [ROUNDS]}
  rounds=${4:-5}
  [ -x "$other" ] || { echo "run.sh: $other is not an executable" >&2; exit 2; }
fi
[ -x "$binary" ] || exit 0
command -v wrk >/dev/null || { printf "backend (wrk missing)\t0\treq/s\t\t\t>= 1\n" | python3 "$here/../rows.py"; exit 0; }

work=$(mktemp -d)
servers=()
postgres_dir=""
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  if [ -n "$postgres_dir" ]; then "$root/scripts/postgres-local.sh" stop "$postgres_dir" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/gen-cert.sh" "$work/cert"
cores=$(nproc)
server_cpus="" client_cpus=""
if [ "$cores" -ge 4 ]; then server_cpus="taskset -c 0,1"; client_cpus="taskset -c 2-$((cores - 1))"; fi
curl_tls=(--silent --show-error --cacert "$work/cert/ca.crt")

# serve NAME BINARY DATABASE [FLAG...]: starts a backend on a database (an SQLite file or a
# postgresql:// URI), gives it 40 statistics and sets base_NAME to its URL and pid_NAME to its pid.
serve() {
  local name=$1 exe=$2 db=$3 port extra=("${@:4}")
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # The write rate per address is lifted where the binary has it (an older one has no such limit).
  if "$exe" --help 2>/dev/null | grep -q -- --writes-per-second; then extra+=(--writes-per-second 0); fi
  mkdir -p "$work/$name"
  $server_cpus "$exe" --listen "127.0.0.1:$port" --db "$db" --media-dir "$work/$name/media" \
    --cert "$work/cert/server.crt" --key "$work/cert/server.key" --seed "$root/content/levels" \
    "${extra[@]}" >"$work/$name/server.log" 2>&1 &
  servers+=($!)
  printf -v "pid_$name" '%s' "$!"
  local base="https://127.0.0.1:$port/"
  printf -v "base_$name" '%s' "$base"
  for _ in $(seq 50); do curl "${curl_tls[@]}" -o /dev/null "$base/health" 2>/dev/null && break; sleep 0.1; done
  for i in $(seq 40); do
    curl "${curl_tls[@]}" -o /dev/null -H 'Content-Type: application/json' \
      -d "{\"stat_id\":0,\"account_id\":$i,\"type_id\":0,\"total_count\":$((i * 37 % 100)),\"total_success\":0,\"total_time\":\"0\",\"info\":\"{}\",\"created_time\":\"2024-01-02 03:04:05Z\"}" "$base/statistics/"
  done
}
stop_servers() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  servers=()
}

# Requests per second of one wrk run; non-2xx answers make the run count as 0.
once() {
  local out
  out=$($client_cpus wrk -t2 -c4 -d3s "$@" 2>&1)
  if grep -q 'Non-2xx' <<<"$out"; then echo 0; else awk '/Requests\/sec/ {printf "%d\n", $2}' <<<"$out"; fi
}
# Median requests per second of three runs.
rate() {
  local runs=()
  for _ in 1 2 3; do runs+=("$(once "$@")"); done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

rows="$here/../rows.py"
tab=$'\t'

if [ -n "$other" ]; then
  serve this "$binary" "$work/this.db"
  serve other "$other" "$work/other.db"
  # compare LABEL WRK_ARGS...: the wrk arguments name the server as {base}.
  compare() {
    local label=$1 a=() b=()
    shift
    for _ in $(seq "$rounds"); do
      a+=("$(once "${@//\{base\}/$base_this}")")
      b+=("$(once "${@//\{base\}/$base_other}")")
    done
    python3 - "$label" "$rows" "${a[*]}" "${b[*]}" <<'PY'
import statistics, subprocess, sys
label, rows, a, b = sys.argv[1], sys.argv[2], [int(x) for x in sys.argv[3].split()], [int(x) for x in sys.argv[4].split()]
ma, mb = statistics.median(a), statistics.median(b)
pairs = statistics.median(x / y if y else 0 for x, y in zip(a, b))
also = f"this {min(a)}..{max(a)}, other {min(b)}..{max(b)}, median of the paired ratios {pairs:.2f}, {len(a)} rounds"
row = f"{label}\t{ma:.0f}\treq/s\t{mb:.0f}\tthe other backend, same run ({also})\tratio >= 0.9\n"
subprocess.run([sys.executable, rows], input=row, text=True, check=True)
PY
  }
  compare "backend GET /health (this vs other)" "{base}/health"
  compare "backend GET /statistics/?page=1 (this vs other)" "{base}/statistics/?page=1"
  compare "backend GET /statistics/?account_id=N (this vs other)" -s "$here/get-own-statistics.lua" "{base}"
  compare "backend POST /statistics/ (this vs other)" -s "$here/post-statistic.lua" "{base}/statistics/"
  # Both on one PostgreSQL database of the bench's own, as backends of one installation share it.
  if [ -x "$root/scripts/postgres-local.sh" ] && ls /usr/lib/postgresql/*/bin/postgres >/dev/null 2>&1; then
    stop_servers
    chmod 711 "$work"
    url=$("$root/scripts/postgres-local.sh" start "$work/pg")
    postgres_dir="$work/pg"
    serve this "$binary" "$url"
    serve other "$other" "$url"
    compare "backend on PostgreSQL: GET /statistics/?page=1 (this vs other)" "{base}/statistics/?page=1"
    compare "backend on PostgreSQL: GET /statistics/?account_id=N (this vs other)" -s "$here/get-own-statistics.lua" "{base}"
    compare "backend on PostgreSQL: POST /statistics/ (this vs other)" -s "$here/post-statistic.lua" "{base}/statistics/"
  fi
  exit 0
fi

serve this "$binary" "$work/backend.db"
base=$base_this
health=$(rate "$base/health")
top=$(rate "$base/statistics/?page=1")
own=$(rate -s "$here/get-own-statistics.lua" "$base")
post=$(rate -s "$here/post-statistic.lua" "$base/statistics/")

python3 "$rows" <<ROWS
backend GET /health (baseline: routing, TLS, one tiny query)${tab}$health${tab}req/s
backend GET /statistics/?page=1 (leaderboard)${tab}$top${tab}req/s${tab}$health${tab}GET /health${tab}>= 10000
backend GET /statistics/?account_id=N (random N, from SQLite)${tab}$own${tab}req/s${tab}$health${tab}GET /health
backend POST /statistics/ (full sync, concurrent writes share a commit)${tab}$post${tab}req/s${tab}$health${tab}GET /health${tab}>= 2000
ROWS

# Leaderboard reads while 500 idle, 500 slowloris and 500 half-open connections are held at once
# (time-outs longer than the run, so that none is closed before the reads).
if [ "$(ulimit -n)" -ge 4096 ] || ulimit -n 4096 2>/dev/null; then
  serve held "$binary" "$work/held.db" --handshake-timeout 60 --idle-timeout 60
  python3 "$here/held-connections.py" "$base_held" "$work/cert/ca.crt" "$pid_held" 500 | python3 "$rows"
  # On a server of its own: memory that held connections gave back stays resident in the process
  # and would be used again unseen.
  serve idle "$binary" "$work/idle.db" --idle-timeout 60
  python3 "$here/idle-memory.py" "$base_idle" "$work/cert/ca.crt" "$pid_idle" 1000 | python3 "$rows"
fi

# The same on a PostgreSQL server of the bench's own (list answers are not cached there, since
# other backends may write the same database), beside the SQLite figures of this run.
if [ -x "$root/scripts/postgres-local.sh" ] && ls /usr/lib/postgresql/*/bin/postgres >/dev/null 2>&1; then
  stop_servers
  chmod 711 "$work"
  url=$("$root/scripts/postgres-local.sh" start "$work/pg")
  postgres_dir="$work/pg"
  serve pg "$binary" "$url"
  base=$base_pg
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
