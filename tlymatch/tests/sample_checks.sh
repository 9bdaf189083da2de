#!/bin/sh
# The sample end to end with the programs of this build, twice: set-up, the
# batch "Compare SyncScript", the report, the sync script run on SampleB
# with stop-on-error, and the batch again. The first run registers the data
# sources, the root, the table pairs and the schedules, the second adds
# nothing; both give the same counts and files.
#
# WHERE (second argument) is "sqlite" (two SQLite files, the script run by
# sqlite3 -bail) or "servers": SampleA on PostgreSQL and SampleB on MariaDB,
# in a database of this run's own name on the test servers (dropped at the
# end), the script run by the mariadb client. Without the servers'
# connection strings the servers check is skipped (exit 77).
set -u
exe=$1
where=${2:-sqlite}
bin=$(cd "$(dirname "$exe")" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sample=$here/../../scripts/sample
. "$here/checks.sh"
if [ "$where" = servers ]; then
  if [ -z "${TLY_PG_CONN:-}" ] || [ -z "${TLY_MARIADB_CONN:-}" ]; then
    echo "SKIP: TLY_PG_CONN and TLY_MARIADB_CONN are not set: no PostgreSQL and MariaDB servers to run the sample on"
    exit 77
  fi
  # A name of this run's own: checks running at once on the same servers
  # never meet.
  TLYSAMPLE_DATABASE=tly_sample_$$_$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')
  export TLYSAMPLE_DATABASE
fi
d=$(mktemp -d /tmp/tly-sample.XXXXXX)
cleanup() {
  if [ "$where" = servers ]; then
    bash -c '. "$1/servers.sh" && drop_server_samples "$2"' sh "$sample" "$TLYSAMPLE_DATABASE" ||
      echo "the sample databases $TLYSAMPLE_DATABASE could not be dropped"
  fi
  rm -rf "$d"
}
trap cleanup EXIT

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
# The table lines of a run's counts, one per table: name, new in A, new in B,
# different, same.
counts() { awk '/^table_name/ {n++} n == '"$2"' && /^(customer|orders|product) / {print $1, $2, $3, $4, $5}' "$1"; }
# The folder's row of a batch run in ostrel_node_run (the N-th printed):
# status, items, complete, failed, items with differences, items without.
node_run() { awk '/^run_oid/ {n++; next} n == '"$2"' && /^ *[0-9]+ / {print $2, $3, $4, $5, $6, $7; exit}' "$1"; }

# No display: the batch needs none.
unset DISPLAY WAYLAND_DISPLAY
for run in 1 2; do
  out=$d/out$run
  # A tool-bound run: a hang fails the check instead of the whole suite.
  timeout 240 bash "$sample/run-sample.sh" "$bin" "$folder" "$where" > "$out" 2>&1 ||
    fail "run $run: $(grep -iE 'could not|failed|error' "$out" | grep -v '^ *#' | head -20; tail -40 "$out")"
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
  grep -qx "exit status 0" "$out" || fail "run $run: the batch failed: $(cat "$out")"
  # The batch's compare: one row new on each side of customer and orders,
  # two different each; product equal.
  [ "$(counts "$out" 1 | tr '\n' ';')" = "customer 1 1 2 2;orders 1 1 2 1;product 0 0 0 3;" ] ||
    fail "run $run: counts of the batch: $(counts "$out" 1): $(cat "$out")"
  # The report's own compare of the folder (the lines before the first run
  # rows) counts the same as the batch did.
  [ "$(counts "$out" 0 | tr '\n' ';')" = "$(counts "$out" 1 | tr '\n' ';')" ] ||
    fail "run $run: the report's counts $(counts "$out" 0 | tr '\n' ';') differ from the batch's: $(cat "$out")"
  [ "$(node_run "$out" 1)" = "COMPLETE 3 3 0 2 1" ] || fail "run $run: the batch's folder row: $(node_run "$out" 1)"
  # After the sync script, the next batch finds nothing to synchronise.
  [ "$(node_run "$out" 2)" = "COMPLETE 3 3 0 0 3" ] ||
    fail "run $run: the folder row after the sync script: $(node_run "$out" 2): $(cat "$out")"
  [ "$(counts "$out" 2 | tr '\n' ';')" = "customer 0 0 0 5;orders 0 0 0 4;product 0 0 0 3;" ] ||
    fail "run $run: counts after the sync script: $(counts "$out" 2): $(cat "$out")"
  # The report compares the schemas too: each side has an index the other
  # lacks ...
  for what in "index orders.orders_ordered_at: only in SampleA" "index customer.customer_city: only in SampleB"; do
    grep -qF "  $what" "$out" || fail "run $run: no schema line \"$what\" in: $(cat "$out")"
  done
  # ... and SampleB's orders.quantity defaults to 1 (SampleA's has none).
  grep -qE '^  column orders\.quantity: different: (.*; )?default .* in SampleA, 1 in SampleB$' "$out" ||
    fail "run $run: no schema line of the default of orders.quantity in: $(cat "$out")"
  # Two SQLite files differ in that column alone.
  if [ "$where" = sqlite ]; then
    [ "$(grep -c '^  column ' "$out")" = 1 ] || fail "run $run: other column differences in: $(cat "$out")"
  fi
  for f in report.html sync-SampleB.sql customer-SampleA.csv orders-SampleB.csv; do
    [ -s "$folder/$f" ] || fail "run $run: no $f in $folder"
  done
  # The servers' login is the data sources' stored login: no password in
  # their parameters.
  grep -qi 'pwd=' "$ini" && fail "run $run: a password in the profile's data-source parameters"
  before=$(registered)
  echo "run $run: $before"
done
# The sides use two data sources, so each node's result-set pair is stored
# seen from either side: two rows for each of the seven nodes that have one.
[ "$before" = "data sources 3, roots 1, nodes 8, pairs 14, schedules 2, links 2" ] || fail "registered: $before"
# The sync script's settings name the sample's folder and file.
[ "$(sqlite3 "$repo" "select work_folder_path || '|' || output_file_path from ostrel_generate_sync_script")" = \
  "$folder|sync-SampleB.sql" ] || fail "sync-script settings: $(sqlite3 "$repo" "select * from ostrel_generate_sync_script")"
echo "sample checks: ok"
