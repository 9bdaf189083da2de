#!/usr/bin/env bash
# The sample end to end with the programs in BIN (tlymatch and tlysample) in
# FOLDER, which gets the reports, the sync script and the sample's own home,
# profile and data folders (so nothing of the user's is touched): make the
# databases, set up the comparison, run the batch, report, run the sync
# script on SampleB, and run the comparison again.
#
# WHERE is "sqlite" (the default: two SQLite files in FOLDER, the script run
# by sqlite3) or "servers": SampleA a PostgreSQL database, SampleB a MariaDB
# one, both named TLYSAMPLE_DATABASE (default tly_sample) and made afresh on
# the servers of the ODBC connection strings TLY_PG_CONN and TLY_MARIADB_CONN
# (see servers.sh); the script is run by the mariadb client. Give each
# variant its own FOLDER: the profile there knows one pair of data sources.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage="usage: run-sample.sh BIN FOLDER [sqlite|servers]"
bin=$(cd "${1:?$usage}" && pwd)
mkdir -p "${2:?$usage}"
dir=$(cd "$2" && pwd)
where=${3:-sqlite}
case $where in
  sqlite | servers) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
mkdir -p "$HOME"
# A batch needs no display.
unset DISPLAY WAYLAND_DISPLAY

step() { printf '\n== %s\n' "$*"; }

step "the sample databases"
if [[ $where == servers ]]; then
  : "${TLY_PG_CONN:?run-sample: set TLY_PG_CONN to the ODBC connection string of the PostgreSQL server}"
  : "${TLY_MARIADB_CONN:?run-sample: set TLY_MARIADB_CONN to the ODBC connection string of the MariaDB server}"
  . "$here/servers.sh"
  db=${TLYSAMPLE_DATABASE:-tly_sample}
  make_server_samples "$db"
  # The set-up registers these instead of the SQLite files.
  TLYSAMPLE_CONN_A=$(with_database "$TLY_PG_CONN" "$db")
  TLYSAMPLE_CONN_B=$(with_database "$TLY_MARIADB_CONN" "$db")
  export TLYSAMPLE_CONN_A TLYSAMPLE_CONN_B
else
  unset TLYSAMPLE_CONN_A TLYSAMPLE_CONN_B
  bash "$here/make-sample.sh" "$dir"
fi
# Results of an earlier run go: the files listed below are this run's.
rm -f "$dir"/*.csv "$dir"/*.html "$dir"/*.sql

step "set-up (data sources, comparison root, table pairs, schedules)"
"$bin/tlysample" setup "$dir"

step "batch: tlymatch -p sample -r SampleA SampleB Compare SyncScript"
status=0
"$bin/tlymatch" -p sample -r SampleA SampleB Compare SyncScript || status=$?
echo "exit status $status"
(( status == 0 )) || { echo "run-sample: the batch failed" >&2; exit 1; }

step "report"
"$bin/tlysample" report "$dir"

scripts=("$dir"/*.sql)
if [[ -e ${scripts[0]} ]]; then
  if [[ $where == servers ]]; then
    step "sync script on SampleB: mariadb $db < ${scripts[0]##*/}"
    maria_client "$db" < "${scripts[0]}"
  else
    # With its foreign keys enforced: the script must keep their order.
    step "sync script on SampleB: sqlite3 -bail -cmd 'pragma foreign_keys = on' sample-b.db < ${scripts[0]##*/}"
    sqlite3 -bail -cmd 'pragma foreign_keys = on' "$dir/sample-b.db" < "${scripts[0]}"
  fi
  step "batch again: nothing is left to synchronise"
  "$bin/tlymatch" -p sample -r SampleA SampleB Compare
  "$bin/tlysample" counts
else
  echo "run-sample: no sync script was written into $dir" >&2
  exit 1
fi

step "files"
ls -1 "$dir"/*.html "$dir"/*.csv "$dir"/*.sql 2>/dev/null
echo "the sample's files are in $dir (repository: $XDG_DATA_HOME/tallymatch/sample.db)"
