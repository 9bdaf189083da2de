#!/bin/sh
# The sample end to end with the programs of this build, twice: the set-up
# registers what is missing and nothing more, the batch exits 0 and writes its
# exit line, the report writes the HTML report and a CSV per differing table
# side with the counts the sample's data holds, the sync script runs on
# SampleB with sqlite3 -bail, and the next batch finds nothing to synchronise.
# A second run gives the same files and counts.
set -u
exe=$1
bin=$(cd "$(dirname "$exe")" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sample="$here/../../scripts/sample/run-sample.sh"
d=$(mktemp -d /tmp/tly-sample.XXXXXX)
listener=
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  rm -rf "$d"
}
trap cleanup EXIT
. "$here/checks.sh"
listen_syslog "$d"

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
# The table of counts the report prints, and the files it names.
counts() { sed -n '/^table  *new in A/,/^$/p' "$1"; }
files() { grep -E '^(report|csv): ' "$1" | sed "s|$folder/||"; }

for run in 1 2; do
  : > "$d/syslog"
  bash "$sample" "$bin" "$folder" > "$d/out$run" 2>&1 || fail "run $run: $(cat "$d/out$run")"
  out=$d/out$run
  if [ "$run" = 1 ]; then
    for what in "data source SampleA: added" "data source SampleB: added" "comparison root SampleA/SampleB: added" \
      "table pair customer: added" "schedule Compare: added" "schedule SyncScript: added"; do
      grep -qF "$what" "$out" || fail "run 1: no \"$what\" in: $(cat "$out")"
    done
  else
    grep -q ': added' "$out" && fail "run 2 added something: $(cat "$out")"
    [ "$(registered)" = "$before" ] || fail "run 2 registered more: $(registered), not $before"
  fi
  before=$(registered)
  grep -q "^exit status 0$" "$out" || fail "run $run: the batch did not exit 0: $(cat "$out")"
  for i in $(seq 100); do grep -q "Command line run exited" "$d/syslog" && break; sleep 0.1; done
  grep -q "Command line run exited with return code 0 (0x0)" "$d/syslog" ||
    fail "run $run: no exit line 0 in the event log: $(cat "$d/syslog")"
  # The sample's known differences, table by table.
  counts "$out" > "$d/counts$run"
  for row in "customer 1 1 2 2" "orders 1 1 2 1" "product 0 0 0 3"; do
    tr -s ' ' < "$d/counts$run" | grep -qx "$row" || fail "run $run: no counts \"$row\" in: $(cat "$d/counts$run")"
  done
  files "$out" > "$d/files$run"
  for f in report.html customer-SampleA.csv customer-SampleB.csv orders-SampleA.csv orders-SampleB.csv; do
    grep -q "$f" "$d/files$run" || fail "run $run: $f not written: $(cat "$d/files$run")"
    [ -s "$folder/$f" ] || fail "run $run: $f is empty"
  done
  grep -q "product" "$d/files$run" && fail "run $run: a file for the table without differences"
  # Non-ASCII text reaches the CSV whole.
  grep -q "Jürgen Müller" "$folder/customer-SampleA.csv" || fail "run $run: $(cat "$folder/customer-SampleA.csv")"
  # After the sync script the batch records no difference.
  sed -n '/^== batch again/,$p' "$out" > "$d/after$run"
  grep -q "sqlite3 -bail sample-b.db" "$out" || fail "run $run: the sync script did not run: $(cat "$out")"
  [ "$(sqlite3 "$folder/sample-a.db" "select * from customer; select * from orders")" = \
    "$(sqlite3 "$folder/sample-b.db" "select * from customer; select * from orders")" ] ||
    fail "run $run: SampleB does not match SampleA after the sync script"
  echo "run $run: ok"
done
cmp -s "$d/counts1" "$d/counts2" || fail "the second run's counts differ: $(cat "$d/counts2")"
cmp -s "$d/files1" "$d/files2" || fail "the second run's files differ: $(cat "$d/files2")"
echo "sample checks: ok"
