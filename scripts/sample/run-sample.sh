#!/usr/bin/env bash
# The sample end to end with the programs in BIN (tlymatch and tlysample) in
# FOLDER, which gets the databases, the reports, the sync script and the
# sample's own home, profile and data folders (so nothing of the user's is
# touched): make the databases, set up the comparison, run the batch, report,
# run the sync script on SampleB, and run the comparison again.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin=$(cd "${1:?usage: run-sample.sh BIN FOLDER}" && pwd)
mkdir -p "${2:?usage: run-sample.sh BIN FOLDER}"
dir=$(cd "$2" && pwd)

export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
mkdir -p "$HOME"
# A batch needs no display.
unset DISPLAY WAYLAND_DISPLAY

step() { printf '\n== %s\n' "$*"; }

step "the sample databases"
bash "$here/make-sample.sh" "$dir"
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
  step "sync script on SampleB: sqlite3 -bail sample-b.db < ${scripts[0]##*/}"
  sqlite3 -bail "$dir/sample-b.db" < "${scripts[0]}"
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
