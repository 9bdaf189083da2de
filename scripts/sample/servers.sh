# Sourced by the sample's scripts for its PostgreSQL-against-MariaDB variant:
# SampleA is a database on the PostgreSQL server of TLY_PG_CONN, SampleB one
# of the same name on the MariaDB server of TLY_MARIADB_CONN (both ODBC
# connection strings; their login must be allowed to create databases). The
# command-line clients reach the same servers with the same login, which
# they take from the environment, never from their command line.

# conn_value CONN KEY: the value of the attribute KEY (any case) of an ODBC
# connection string, braces around it dropped. Values holding ";" are not
# read here.
conn_value() {
  local key part want
  want=$(printf '%s' "$2" | tr '[:upper:]' '[:lower:]')
  local IFS=';'
  for part in $1; do
    key=$(printf '%s' "${part%%=*}" | tr '[:upper:]' '[:lower:]')
    [ "$key" = "$want" ] && [ "$part" != "${part#*=}" ] || continue
    part=${part#*=}
    case $part in "{"*"}") part=${part#\{}; part=${part%\}} ;; esac
    printf '%s' "$part"
    return 0
  done
  return 0
}

# with_database CONN DB: the connection string with its Database attribute
# (added when missing) set to DB.
with_database() {
  local part out="" found=0
  local IFS=';'
  for part in $1; do
    [ -n "$part" ] || continue
    if [ "$(printf '%s' "${part%%=*}" | tr '[:upper:]' '[:lower:]')" = database ]; then
      part="Database=$2"
      found=1
    fi
    out="${out:+$out;}$part"
  done
  [ "$found" = 1 ] || out="${out:+$out;}Database=$2"
  printf '%s' "$out"
}

# check_sample_database NAME: fails unless NAME is a plain database name
# (a lower-case letter, then up to 62 lower-case letters, digits or "_"), as
# it goes into the clients' statements as it is.
check_sample_database() {
  case $1 in
    [a-z]*) ;;
    *) echo "sample: the database name '$1' does not start with a lower-case letter" >&2; return 1 ;;
  esac
  case $1 in
    *[!a-z0-9_]*) echo "sample: the database name '$1' holds more than lower-case letters, digits and _" >&2; return 1 ;;
  esac
  [ "${#1}" -le 63 ] || { echo "sample: the database name '$1' is longer than 63 characters" >&2; return 1; }
}

# pg_client DB ARGS...: psql on the database DB, stopping at the first error.
pg_client() {
  local db=$1
  shift
  PGHOST=$(conn_value "$TLY_PG_CONN" server) PGPORT=$(conn_value "$TLY_PG_CONN" port) \
    PGUSER=$(conn_value "$TLY_PG_CONN" uid) PGPASSWORD=$(conn_value "$TLY_PG_CONN" pwd) \
    PGCLIENTENCODING=UTF8 PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"
}

# maria_client DB ARGS...: the mariadb client on the database DB (none when
# DB is empty); it stops at the first error of its input.
maria_client() {
  local db=$1 host port
  shift
  host=$(conn_value "$TLY_MARIADB_CONN" server)
  port=$(conn_value "$TLY_MARIADB_CONN" port)
  MYSQL_PWD=$(conn_value "$TLY_MARIADB_CONN" pwd) mariadb --no-defaults --default-character-set=utf8mb4 \
    ${host:+--host="$host"} ${port:+--port="$port"} --user="$(conn_value "$TLY_MARIADB_CONN" uid)" "$@" ${db:+"$db"}
}

# make_server_samples DB: the database DB made afresh on both servers, with
# the sample's tables, SampleA's rows on PostgreSQL and SampleB's on MariaDB.
make_server_samples() {
  local db=$1 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  check_sample_database "$db" || return 1
  drop_server_samples "$db" || return 1
  pg_client postgres -c "create database $db encoding 'UTF8' template template0" || return 1
  maria_client "" -e "create database $db character set utf8mb4" || return 1
  cat "$here/sample-schema.sql" "$here/sample-a.sql" | pg_client "$db" || return 1
  sed -f "$here/sample-b-schema.sed" "$here/sample-schema.sql" | cat - "$here/sample-b.sql" | maria_client "$db" || return 1
  echo "sample databases: $db on PostgreSQL (SampleA) and on MariaDB (SampleB)"
}

# drop_server_samples DB: the database DB gone from both servers.
drop_server_samples() {
  check_sample_database "$1" || return 1
  pg_client postgres -c "drop database if exists $1" && maria_client "" -e "drop database if exists $1"
}
