#!/usr/bin/env bash
# A throwaway PostgreSQL server on loopback for benches and trying a shared-database setup:
#   postgres-local.sh start DIR [PORT]   makes a cluster in DIR (once), starts it, prints its URI
#   postgres-local.sh stop DIR           stops it
# The server runs as the unprivileged "postgres" user when this script runs as root, since it
# refuses to run as root. Its programs come from Debian's postgresql package.
set -euo pipefail
command=${1:?usage: postgres-local.sh start DIR [PORT] | stop DIR}
dir=${2:?usage: postgres-local.sh start DIR [PORT] | stop DIR}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/postgres" ] || { echo "postgres-local.sh: no PostgreSQL server installed (scripts/install-deps.sh)" >&2; exit 1; }

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=postgres --regid=postgres --clear-groups "$@"; else "$@"; fi
}

case "$command" in
  start)
    port=${3:-$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres:postgres "$dir"
      as_server_user test -x "$dir" \
        || { echo "postgres-local.sh: the postgres user cannot reach $dir; make its parent folders searchable" >&2; exit 1; }
    fi
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_server_user "$bin/initdb" -D "$dir/data" -U blocktower --auth=trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 \
        || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    as_server_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1" start >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    as_server_user "$bin/psql" -h 127.0.0.1 -p "$port" -U blocktower -d postgres -qtAc \
      "SELECT 1 FROM pg_database WHERE datname = 'blocktower'" | grep -q 1 \
      || as_server_user "$bin/createdb" -h 127.0.0.1 -p "$port" -U blocktower blocktower
    echo "postgresql://blocktower@127.0.0.1:$port/blocktower"
    ;;
  stop)
    [ -f "$dir/data/postmaster.pid" ] && as_server_user "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  *) echo "postgres-local.sh: unknown command $command" >&2; exit 2 ;;
esac
