#!/usr/bin/env bash
# Private database servers (and a virtual display) for the tests.
#
#   servers.sh start DIR   start PostgreSQL 15 and MariaDB 10.11 on free loopback
#                          ports above 50000, with their data created fresh under DIR,
#                          and an Xvfb display when DISPLAY is unset; write DIR/env,
#                          a file of export lines to source:
#                            TLY_PG_CONN       ODBC connection string of PostgreSQL
#                            TLY_MARIADB_CONN  ODBC connection string of MariaDB
#                            DISPLAY           the virtual display, when one was started
#                          Exits 1 when any of them failed to start; the ones that did
#                          start are still listed in DIR/env (and must be stopped).
#   servers.sh stop DIR    stop whatever start left running under DIR and remove DIR.
#
# Each run makes its own user with a random password; nothing is shared between runs.
set -uo pipefail

PG_BIN=/usr/lib/postgresql/15/bin
MARKER=.tly-servers

die() { echo "servers: $*" >&2; exit 2; }
note() { echo "servers: $*"; }

# A loopback port nobody listens on. The servers bind it a moment later, so a
# start that loses the race is retried with another port.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pick_port() {
  local p
  for _ in $(seq 1 100); do
    p=$((50000 + RANDOM % 15000))
    port_in_use "$p" || { echo "$p"; return 0; }
  done
  return 1
}

random_secret() { od -An -N16 -tx1 /dev/urandom | tr -d ' \n'; }

# The SCRAM-SHA-256 secret PostgreSQL stores for the password read from
# standard input, made with a single iteration.
scram_secret() {
  python3 -c '
import base64, hashlib, hmac, os, sys
password = sys.stdin.buffer.read()
salt = os.urandom(16)
salted = hashlib.pbkdf2_hmac("sha256", password, salt, 1)
client = hmac.new(salted, b"Client Key", "sha256").digest()
server = hmac.new(salted, b"Server Key", "sha256").digest()
b64 = lambda b: base64.b64encode(b).decode()
print("SCRAM-SHA-256$1:%s$%s:%s" % (b64(salt), b64(hashlib.sha256(client).digest()), b64(server)))'
}

show_log() {
  [[ -f $1 ]] || return 0
  echo "---- last lines of $1" >&2
  tail -n 20 "$1" >&2
}

add_env() { printf 'export %s=%q\n' "$1" "$2" >> "$DIR/env"; }

start_postgres() {
  local base=$DIR/pg port pass ok=0
  if ! id postgres >/dev/null 2>&1 || [[ ! -x $PG_BIN/pg_ctl ]]; then
    echo "servers: PostgreSQL 15 is not installed (run scripts/install-deps.sh)" >&2
    return 1
  fi
  # PostgreSQL refuses to run as root: its folder belongs to the postgres user.
  mkdir -p "$base" && chown postgres:postgres "$base" && chmod 700 "$base" || return 1
  pass=$(random_secret)
  (umask 077; printf '%s\n' "$pass" > "$base/pwfile") && chown postgres:postgres "$base/pwfile" || return 1
  if ! runuser -u postgres -- "$PG_BIN/initdb" -D "$base/data" -U tly -A scram-sha-256 \
      --pwfile="$base/pwfile" -E UTF8 --locale=C.UTF-8 >"$base/initdb.log" 2>&1; then
    echo "servers: PostgreSQL initdb failed" >&2
    show_log "$base/initdb.log"
    return 1
  fi
  rm -f "$base/pwfile"
  for _ in 1 2 3; do
    port=$(pick_port) || break
    # Durability is of no use for throw-away test data; speed is.
    if runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$base/data" -l "$base/server.log" -w -t 60 \
        -o "-p $port -k $base -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400" \
        start >"$base/pg_ctl.log" 2>&1 \
      && "$PG_BIN/pg_isready" -q -h 127.0.0.1 -p "$port" -t 30; then
      ok=1
      break
    fi
  done
  if [[ $ok -ne 1 ]]; then
    echo "servers: PostgreSQL failed to start" >&2
    show_log "$base/server.log"
    return 1
  fi
  # Every login still proves the password (SCRAM), with one round of its key
  # derivation instead of 4096: the tests log in thousands of times, and the
  # client's derivation was a few percent of their processor time.
  local secret
  if secret=$(printf '%s' "$pass" | scram_secret) &&
      PGPASSWORD=$pass psql -X -q -h 127.0.0.1 -p "$port" -U tly -d postgres -v ON_ERROR_STOP=1 \
        -c "ALTER ROLE tly PASSWORD '$secret'" >"$base/password.log" 2>&1; then :; else
    echo "servers: the PostgreSQL login keeps its default key derivation (see $base/password.log)" >&2
  fi
  add_env TLY_PG_CONN "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=$port;Database=postgres;Uid=tly;Pwd=$pass"
  note "PostgreSQL 15 on 127.0.0.1:$port"
}

mariadb_alive() { [[ -f $1/launcher.pid ]] && kill -0 "$(cat "$1/launcher.pid")" 2>/dev/null; }

start_mariadb() {
  local base=$DIR/mariadb port pass ok=0
  if ! command -v mariadbd >/dev/null || ! command -v mariadb-install-db >/dev/null; then
    echo "servers: MariaDB is not installed (run scripts/install-deps.sh)" >&2
    return 1
  fi
  mkdir -p "$base/data" "$base/tmp" || return 1
  # --no-defaults keeps the system's my.cnf (paths, ports) out of the private instance.
  if ! mariadb-install-db --no-defaults --user=root --datadir="$base/data" \
      --auth-root-authentication-method=normal --skip-test-db >"$base/install.log" 2>&1; then
    echo "servers: MariaDB install-db failed" >&2
    show_log "$base/install.log"
    return 1
  fi
  for _ in 1 2 3; do
    port=$(pick_port) || break
    # The character set is the one Debian's own configuration sets; with
    # --no-defaults the server would otherwise fall back to latin1.
    mariadbd --no-defaults --user=root --datadir="$base/data" --socket="$base/sock" \
      --port="$port" --bind-address=127.0.0.1 --pid-file="$base/mariadbd.pid" \
      --log-error="$base/server.log" --tmpdir="$base/tmp" --skip-log-bin --skip-name-resolve \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=0 --skip-innodb-doublewrite \
      --innodb-flush-method=nosync \
      --max-connections=300 </dev/null >>"$base/server.log" 2>&1 &
    echo $! > "$base/launcher.pid"
    for _ in $(seq 1 120); do
      mariadb_alive "$base" || break
      if mariadb-admin --no-defaults --socket="$base/sock" -uroot ping >/dev/null 2>&1 \
          && port_in_use "$port"; then
        ok=1
        break
      fi
      sleep 0.5
    done
    [[ $ok -eq 1 ]] && break
    stop_mariadb
  done
  if [[ $ok -ne 1 ]]; then
    echo "servers: MariaDB failed to start" >&2
    show_log "$base/server.log"
    return 1
  fi
  pass=$(random_secret)
  if ! mariadb --no-defaults --socket="$base/sock" -uroot -e "
      CREATE DATABASE tly CHARACTER SET utf8mb4;
      CREATE USER 'tly'@'%' IDENTIFIED BY '$pass';
      GRANT ALL PRIVILEGES ON *.* TO 'tly'@'%' WITH GRANT OPTION;" >"$base/setup.log" 2>&1; then
    echo "servers: MariaDB user set-up failed" >&2
    show_log "$base/setup.log"
    return 1
  fi
  add_env TLY_MARIADB_CONN "Driver=MariaDB Unicode;Server=127.0.0.1;Port=$port;Database=tly;Uid=tly;Pwd=$pass"
  note "MariaDB 10.11 on 127.0.0.1:$port"
}

start_display() {
  local base=$DIR/x n=""
  if ! command -v Xvfb >/dev/null; then
    echo "servers: Xvfb is not installed (run scripts/install-deps.sh)" >&2
    return 1
  fi
  mkdir -p "$base" || return 1
  # -displayfd lets the server choose a free display number itself.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$base/display" \
    </dev/null >"$base/xvfb.log" 2>&1 &
  echo $! > "$base/xvfb.pid"
  for _ in $(seq 1 100); do
    n=$(tr -dc 0-9 < "$base/display")
    [[ -n $n ]] && break
    kill -0 "$(cat "$base/xvfb.pid")" 2>/dev/null || break
    sleep 0.2
  done
  if [[ -z $n ]]; then
    echo "servers: Xvfb failed to start" >&2
    show_log "$base/xvfb.log"
    return 1
  fi
  add_env DISPLAY ":$n"
  note "Xvfb display :$n"
}

stop_postgres() {
  local data=$DIR/pg/data
  [[ -f $data/postmaster.pid ]] || return 0
  # The data is thrown away, so there is nothing to flush.
  runuser -u postgres -- "$PG_BIN/pg_ctl" -D "$data" -m immediate -w -t 30 stop >/dev/null 2>&1
}

stop_pid() {   # stop_pid PIDFILE: TERM, wait, then KILL the process started by this script
  local pid
  [[ -f $1 ]] || return 0
  pid=$(cat "$1")
  rm -f "$1"
  [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  kill -KILL "$pid" 2>/dev/null
}

stop_mariadb() { stop_pid "$DIR/mariadb/launcher.pid"; }
stop_display() { stop_pid "$DIR/x/xvfb.pid"; }

cmd=${1:-}
DIR=${2:-}
[[ -n $DIR ]] || die "usage: servers.sh start|stop DIR"

case $cmd in
  start)
    mkdir -p "$DIR" || die "cannot create $DIR"
    DIR=$(cd "$DIR" && pwd)
    # Traversable, so the postgres user reaches its own folder inside.
    chmod 755 "$DIR"
    touch "$DIR/$MARKER"
    : > "$DIR/env"
    rc=0
    start_postgres || rc=1
    start_mariadb || rc=1
    if [[ -z ${DISPLAY:-} ]]; then
      start_display || rc=1
    fi
    exit $rc
    ;;
  stop)
    [[ -d $DIR ]] || exit 0
    DIR=$(cd "$DIR" && pwd)
    # Only ever remove a folder this script set up.
    [[ -f $DIR/$MARKER ]] || die "$DIR was not made by servers.sh start; not touching it"
    stop_postgres
    stop_mariadb
    stop_display
    rm -rf "$DIR"
    ;;
  *)
    die "usage: servers.sh start|stop DIR"
    ;;
esac
