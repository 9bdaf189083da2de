#!/bin/sh
# The sample's set-up with the programs of this build, twice: the first run
# registers the data sources, the root, the table pairs and the schedules,
# the second adds nothing.
set -u
exe=$1
bin=$(cd "$(dirname "$exe")" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
d=$(mktemp -d /tmp/tly-sample.XXXXXX)
cleanup() { rm -rf "$d"; }
trap cleanup EXIT
. "$here/checks.sh"

folder=$d/sample
repo=$folder/data/tallymatch/sample.db
ini=$folder/config/tallymatch/sample.ini
# What the set-up may add: data sources and workspace entries in the profile,
# nodes, node pairs, schedules and their links in the repository.
registered() {
  printf 'data sources %s, roots %s, ' "$(grep -c '^\[DataSources64\\[0-9]*\]' "$ini")" \
    "$(grep -c '^\[WorkSpace64\\0\\[0-9]*\]' "$ini")"
  sqlite3 "$repo" "select 'nodes ' || (select count(*) from ostrel_node) || ', pairs ' ||
    (select count(*) from ostrel_node_resultset) || ', schedules ' || (select count(*) from ostrel_schedule) ||
    ', links ' || ((select count(*) from ostrel_node_schedule) + (select count(*) from ostrel_node_rs_schedule))"
}

# The set-up twice: the first registers everything, the second nothing.
# (The batch, report and sync-script steps of scripts/sample/run-sample.sh
# are not checked here yet: the batch's tree tasks do not run on the
# workspace tree's nodes so far.)
export HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY
bash "$here/../../scripts/sample/make-sample.sh" "$folder" > /dev/null || fail "the sample databases were not made"
for run in 1 2; do
  out=$d/out$run
  "$bin/tlysample" setup "$folder" > "$out" 2>&1 || fail "run $run: $(cat "$out")"
  if [ "$run" = 1 ]; then
    for what in "data source SampleA: added" "data source SampleB: added" "comparison root SampleA/SampleB: added" \
      "table pair customer: added" "table pair orders: added" "table pair product: added" \
      "schedule Compare: added" "schedule SyncScript: added"; do
      grep -qF "$what" "$out" || fail "run 1: no \"$what\" in: $(cat "$out")"
    done
  else
    grep -q ': added' "$out" && fail "run 2 added something: $(cat "$out")"
    [ "$(registered)" = "$before" ] || fail "run 2 registered more: $(registered), not $before"
  fi
  before=$(registered)
  echo "run $run: $before"
done
[ "$before" = "data sources 3, roots 1, nodes 8, pairs 8, schedules 2, links 2" ] || fail "registered: $before"
# The sync script's settings name the sample's folder and file.
[ "$(sqlite3 "$repo" "select work_folder_path || '|' || output_file_path from ostrel_generate_sync_script")" = \
  "$folder|sync-SampleB.sql" ] || fail "sync-script settings: $(sqlite3 "$repo" "select * from ostrel_generate_sync_script")"
echo "sample checks: ok"
