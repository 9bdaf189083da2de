#!/bin/sh
# Batch runs of the sample's folder as a cron job reads them: the exit
# status, then standard error and the event log (a syslog socket of the
# check's own). A failed item fails the run and names its cause; each task
# prints its counts; two batches at once keep to their own work files;
# signals before a task starts (also in the process's first milliseconds)
# run none, a second one ends a task that does
# not stop; user folders, profiles, repositories and names that are not
# what they seem are refused with a message; a running batch maps no window
# toolkit.
set -u
exe=$1
bin=$(cd "$(dirname "$exe")" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sample=$here/../../scripts/sample
. "$here/checks.sh"
d=$(mktemp -d /tmp/tly-tasks.XXXXXX)
listener=
locker=
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  [ -n "$locker" ] && kill "$locker" 2>/dev/null
  rm -rf "$d"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
folder=$d/sample
HOME=$folder/home XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data
export HOME XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
repo=$XDG_DATA_HOME/tallymatch/sample.db
listen_syslog "$d"
bash "$sample/make-sample.sh" "$folder" > /dev/null || fail "the sample databases were not made"
"$bin/tlysample" setup "$folder" > "$d/setup" 2>&1 || fail "set-up: $(cat "$d/setup")"
cp "$folder/sample-b.db" "$d/sample-b.orig"

runs() { sqlite3 "$repo" "select count(*) from ostrel_run"; }
# batch NAME STATUS ARGS...: runs the batch (bounded), standard output in
# $d/out, standard error in $d/err, this run's event log in $d/events; the run
# ends with STATUS and its exit line arrives in the event log.
batch() {
  name=$1 want=$2
  shift 2
  : > "$d/syslog"
  timeout 240 "$exe" "$@" > "$d/out" 2> "$d/err"
  rc=$?
  [ "$rc" = "$want" ] || fail "$name: exit status $rc, not $want: $(cat "$d/out" "$d/err")"
  waitlog "Command line run exited" || fail "$name: no exit line: $(cat "$d/syslog")"
  cp "$d/syslog" "$d/events"
  echo "$name: status $rc"
}
# waitlog TEXT: the event log gets TEXT within 10 seconds.
waitlog() {
  for i in $(seq 100); do grep -qF -- "$1" "$d/syslog" && return 0; sleep 0.1; done
  return 1
}
# said WHERE TEXT...: each TEXT is in the file (out, err or log).
said() {
  where=$1
  shift
  for text in "$@"; do
    grep -qF -- "$text" "$d/$where" || fail "$name: no \"$text\" in $where: $(cat "$d/$where")"
  done
}

# Both tasks complete: a line each with their counts on standard output,
# nothing on standard error.
batch "complete" 0 -p sample -r SampleA SampleB Compare SyncScript
said out "Task 'Compare' completed: 3 item(s), 3 complete, 0 failed, 2 with differences" \
  "Task 'SyncScript' completed: 3 item(s), 3 complete, 0 failed"
[ -s "$d/err" ] && fail "complete: standard error: $(cat "$d/err")"
said events "Command line run exited with return code 0 (0x0)"
# The tag of the event log's lines holds no blank, so that a daemon reads
# the process id as the tag's.
grep -qE '^<[0-9]+>[A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} Tallymatch-x64\[[0-9]+\]: ' "$d/events" ||
  fail "the event log's tag: $(cat "$d/events")"

# The sample's helper shows the batch's counts side by side, SampleA's
# first, however the repository numbered the two data sources.
counts_of() {
  "$bin/tlysample" counts > "$d/counts" 2>&1 || fail "counts: $(cat "$d/counts")"
  awk '/^table_name/ {n++} n == 1 && /^(customer|orders|product) / {printf "%s %s %s %s %s;", $1, $2, $3, $4, $5}' \
    "$d/counts"
}
want="customer 1 1 2 2;orders 1 1 2 1;product 0 0 0 3;"
[ "$(counts_of)" = "$want" ] || fail "counts: $(cat "$d/counts")"
# SampleA's and SampleB's numbers swapped (the repository is a data source
# too), on a copy of the repository: the profile still knows the old numbers.
cp "$repo" "$d/repo.orig"
ds_of() { sqlite3 "$repo" "select ds_oid from ostrel_data_source where database_name = '$folder/$1'"; }
a=$(ds_of sample-a.db) b=$(ds_of sample-b.db)
[ -n "$a" ] && [ -n "$b" ] || fail "counts: the sample's data sources are not in the repository"
for tc in ostrel_data_source:ds_oid ostrel_query:ds_oid ostrel_script:ds_oid ostrel_object:ds_oid \
  ostrel_object_pattern:ds_oid ostrel_ds_xref:ds_oid ostrel_ds_xref:ds_oid_other ostrel_node_resultset:ds_oid \
  ostrel_node_resultset:ds_oid_other; do
  t=${tc%%:*} c=${tc#*:}
  sqlite3 "$repo" "update $t set $c = -1 where $c = $a; update $t set $c = $a where $c = $b;
    update $t set $c = $b where $c = -1" || fail "counts: the data sources could not be renumbered"
done
[ "$(counts_of)" = "$want" ] || fail "counts with SampleB numbered first: $(cat "$d/counts")"
cp "$d/repo.orig" "$repo"
echo "counts: ok"

# The sample's report fails when one of its steps does: a CSV file that
# cannot be written (a folder stands in its place).
mkdir -p "$d/report/customer-SampleA.csv"
"$bin/tlysample" report "$d/report" > "$d/rep" 2>&1 && fail "report: exit status 0 with a failed step: $(cat "$d/rep")"
grep -qF "the CSV file $d/report/customer-SampleA.csv could not be written" "$d/rep" || fail "report: $(cat "$d/rep")"
echo "report with a failed step: ok"

# The set-up says what it did: a data source pointed elsewhere is updated,
# not "already there".
# Pointed elsewhere, the set-up pairs the tables anew: the profile and the
# repository are put back afterwards for the checks below.
mkdir "$d/elsewhere" "$d/kept"
cp "$repo" "$XDG_CONFIG_HOME/tallymatch/sample.ini" "$d/kept/"
cp "$folder/sample-a.db" "$folder/sample-b.db" "$d/elsewhere/"
for where in "$d/elsewhere" "$folder"; do
  "$bin/tlysample" setup "$where" > "$d/setup" 2>&1 || fail "set-up in $where: $(cat "$d/setup")"
  grep -qx "data source SampleA: updated ($where/sample-a.db)" "$d/setup" || fail "set-up in $where: $(cat "$d/setup")"
done
"$bin/tlysample" setup "$folder" > "$d/setup" 2>&1 || fail "set-up again: $(cat "$d/setup")"
grep -qx "data source SampleA: already there ($folder/sample-a.db)" "$d/setup" || fail "set-up again: $(cat "$d/setup")"
cp "$d/kept/sample.db" "$repo"
cp "$d/kept/sample.ini" "$XDG_CONFIG_HOME/tallymatch/sample.ini"
echo "set-up again: ok"

# A table missing on one side: the set-up fails and adds no pair of it.
(
  HOME=$d/fresh/home XDG_CONFIG_HOME=$d/fresh/config XDG_DATA_HOME=$d/fresh/data
  mkdir -p "$HOME"
  bash "$sample/make-sample.sh" "$d/fresh" > /dev/null
  sqlite3 "$d/fresh/sample-b.db" "pragma foreign_keys = off; drop table product"
  "$bin/tlysample" setup "$d/fresh" > "$d/setup" 2>&1 && fail "set-up without product: it succeeded: $(cat "$d/setup")"
  grep -q "SampleB has no table product" "$d/setup" || fail "set-up without product: $(cat "$d/setup")"
  grep -q "table pair product: added" "$d/setup" && fail "set-up without product: said added: $(cat "$d/setup")"
  exit 0
) || exit 1
echo "set-up without product: ok"

# A table missing on one side fails its item, and the item fails the run:
# its cause on standard error and in the event log, without link markup,
# and the run's rows say so.
sqlite3 "$folder/sample-b.db" "pragma foreign_keys = off; drop table product"
before=$(runs)
batch "failed item" 255 -p sample -r SampleA SampleB Compare
for where in err events; do
  said $where "no such table: product" "Failed to start comparison for item product" \
    "Command line task 'Compare' exited with error code -1"
done
said out "Task 'Compare' failed: 3 item(s), 2 complete, 1 failed"
grep -q "<link" "$d/err" && fail "failed item: link markup on standard error: $(cat "$d/err")"
run=$(sqlite3 "$repo" "select max(run_oid) from ostrel_run")
[ "$(runs)" = "$((before + 1))" ] || fail "failed item: $(runs) runs, not $((before + 1))"
[ "$(sqlite3 "$repo" "select run_status_cd from ostrel_run where run_oid = $run")" = ERROR ] ||
  fail "failed item: the run is $(sqlite3 "$repo" "select run_status_cd from ostrel_run where run_oid = $run")"
[ "$(sqlite3 "$repo" "select item_complete || ' ' || item_error from ostrel_node_run where run_oid = $run")" = "2 1" ] ||
  fail "failed item: node run $(sqlite3 "$repo" "select * from ostrel_node_run where run_oid = $run")"
[ "$(sqlite3 "$repo" "select count(*) from ostrel_comparison_run where run_oid = $run and run_status_cd = 'PENDING'")" = 0 ] ||
  fail "failed item: rows left pending: $(sqlite3 "$repo" "select * from ostrel_comparison_run where run_oid = $run")"
cp "$d/sample-b.orig" "$folder/sample-b.db"

# Rows on one side only are differences: product emptied on the target
# (SampleB, the target lacks all its rows) or on the source counts among the
# items with differences, in the task line, the run's rows and the exit
# status: a compare task that finds differences has completed (0), as one
# that finds none.
cp "$folder/sample-a.db" "$d/sample-a.orig"
for emptied in b a; do
  sqlite3 "$folder/sample-$emptied.db" "pragma foreign_keys = off; delete from product"
  batch "one side only ($emptied emptied)" 0 -p sample -r SampleA SampleB Compare
  said out "Task 'Compare' completed: 3 item(s), 3 complete, 0 failed, 3 with differences"
  said events "Command line run exited with return code 0 (0x0)"
  grep -q "failed\|error" "$d/events" && fail "$name: a failure in the event log: $(cat "$d/events")"
  run=$(sqlite3 "$repo" "select max(run_oid) from ostrel_run")
  [ "$(sqlite3 "$repo" "select run_status_cd from ostrel_run where run_oid = $run")" = COMPLETE ] ||
    fail "$name: run $(sqlite3 "$repo" "select * from ostrel_run where run_oid = $run")"
  [ "$(sqlite3 "$repo" "select has_row_dif || ' ' || item_complete from ostrel_node_run where run_oid = $run")" = "3 3" ] ||
    fail "$name: node run $(sqlite3 "$repo" "select * from ostrel_node_run where run_oid = $run")"
  [ "$(sqlite3 "$repo" "select count(*) from ostrel_comparison_run where run_oid = $run and run_status_cd <> 'COMPLETE'")" = 0 ] ||
    fail "$name: item runs $(sqlite3 "$repo" "select * from ostrel_comparison_run where run_oid = $run")"
  # The emptied side's pair: every row of the other side is new there.
  [ "$(sqlite3 "$repo" "select o.row_count_new = o.row_count_side and o.row_count_new > 0
      from ostrel_comparison_run_side e join ostrel_comparison_run_side o on o.run_oid = e.run_oid
      and o.cmprsn_oid = e.cmprsn_oid and o.rs_oid = e.rs_oid_other
      where e.run_oid = $run and e.row_count_side = 0")" = 1 ] ||
    fail "$name: item sides $(sqlite3 "$repo" "select * from ostrel_comparison_run_side where run_oid = $run")"
  cp "$d/sample-$emptied.orig" "$folder/sample-$emptied.db"
done

# A run that cannot be recorded (the repository refuses what it is given, as
# a full disk does) is a failed run: exit 255 and the repository's reason;
# so is a run whose log cannot be kept, and each error said again is said
# once more only, with its count.
full="begin select raise(abort, 'database or disk is full'); end"
sqlite3 "$repo" "create trigger tly_full before insert on ostrel_run $full"
batch "run not recorded" 255 -p sample -r SampleA SampleB Compare
sqlite3 "$repo" "drop trigger tly_full"
said err "database or disk is full" "Failed to insert new schedule run for schedule 'Compare'"
said out "Task 'Compare' failed"
sqlite3 "$repo" "create trigger tly_full before insert on ostrel_run_log $full"
batch "run log not recorded" 255 -p sample -r SampleA SampleB Compare
sqlite3 "$repo" "drop trigger tly_full"
said err "The run log of schedule 'Compare' could not be recorded" "more times)"
said out "Task 'Compare' failed"
[ "$(grep -c 'database or disk is full (19) (SQLState HY000, native error 19)$' "$d/err")" = 1 ] ||
  fail "run log not recorded: an error said more than once: $(cat "$d/err")"
[ "$(grep -c 'could not be recorded' "$d/err")" = 1 ] || fail "run log not recorded: $(cat "$d/err")"

# The repository on a file system that is really full (a small one of the
# check's own, in a mount namespace of its own, the room left given): the
# run fails and says why, a full disk, not the driver's "disk I/O error";
# each repeated error is said once with its count. With no room at all the
# repository cannot even be read; with a little, the run starts but its
# rows cannot be written.
sqlite3 "$repo" "pragma wal_checkpoint(truncate)" > /dev/null
cp "$repo" "$d/repo.kept"
unshare_mount="unshare -m"
[ "$(id -u)" = 0 ] || unshare_mount="unshare -rm"
for room in 0 262144; do
  : > "$d/syslog"
  $unshare_mount sh -c 'set -e
    dir=$(dirname "$1")
    mount -t tmpfs -o size=4m tmpfs "$dir"
    cp "$2" "$1"
    avail=$(df -B1 --output=avail "$dir" | tail -1)
    [ "$avail" -le "$3" ] || fallocate -l $((avail - $3)) "$dir/filler"
    shift 3
    exec timeout 240 "$@"' sh "$repo" "$d/repo.kept" "$room" "$exe" -p sample -r SampleA SampleB Compare \
    > "$d/out" 2> "$d/err"
  rc=$?
  name="disk full, $room bytes left"
  [ "$rc" = 255 ] || fail "$name: exit status $rc, not 255: $(cat "$d/out" "$d/err")"
  waitlog "Command line run exited with return code -1" || fail "$name: no exit line: $(cat "$d/syslog")"
  said err "disk full: no room is left on the file system of '$repo'"
  grep -q "disk I/O error\|database or disk is full" "$d/err" && fail "$name: the driver's text: $(cat "$d/err")"
  [ "$(grep -c "^Error: disk full: .*native error [0-9]*)$" "$d/err")" -le 1 ] ||
    fail "$name: an error said more than once: $(cat "$d/err")"
  echo "$name: status $rc"
done
cmp -s "$repo" "$d/repo.kept" || fail "disk full: the repository outside the full file system changed"

# Two batches of the same sync-script schedule at once: each writes work
# files of its own, both end well and leave no temporary file.
rm -f "$folder/sync-SampleB.sql"
for n in 1 2; do
  timeout 240 "$exe" -p sample -r SampleA SampleB SyncScript > "$d/both$n" 2>&1 &
  eval "pid$n=\$!"
done
wait "$pid1" || fail "two at once: the first failed: $(cat "$d/both1")"
wait "$pid2" || fail "two at once: the second failed: $(cat "$d/both2")"
[ -s "$folder/sync-SampleB.sql" ] || fail "two at once: no script"
left=$(find "$folder" -name '*.tmp' -o -name '*_del.sql' -o -name '*_ins.sql' -o -name '*_upd.sql')
[ -z "$left" ] && echo "two at once: status 0 0" || fail "two at once: left behind: $left"

# A stop signal that came before the batch took the signals (sent to the
# process before it started, held back) stops it before any task: exit 16
# with the exit line, and no run is recorded.
before=$(runs)
: > "$d/syslog"
python3 -c 'import os, signal, sys
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
os.kill(os.getpid(), signal.SIGTERM)
os.execv(sys.argv[1], sys.argv[1:])' "$exe" -p sample -r SampleA SampleB Compare > "$d/out" 2> "$d/err"
rc=$?
name="early signal"
[ "$rc" = 16 ] || fail "early signal: exit status $rc, not 16: $(cat "$d/out" "$d/err")"
waitlog "Command line run exited with return code 4096 (0x1000)" || fail "early signal: no exit line: $(cat "$d/syslog")"
[ "$(runs)" = "$before" ] || fail "early signal: a task ran"
grep -q "^Task " "$d/out" && fail "early signal: a task ran: $(cat "$d/out")"
echo "early signal: status $rc"

# A stop signal in the process's first milliseconds, while its libraries are
# still being loaded, stops it the same way: exit 16 with the exit line. The
# delays count from the program's first instructions, which hold the signals
# back ("0" is at once): a signal that comes while the kernel still sets the
# new program up ends any program, since nothing of it runs yet, and on a
# loaded machine that set-up alone can take longer than a millisecond.
for delay in 0 0 1 3 10 10 30 30; do
  : > "$d/syslog"
  python3 -c 'import subprocess, signal, sys, time
p = subprocess.Popen(sys.argv[2:])
delay = float(sys.argv[1]) / 1000
# The first thing the program does is to hold the two signals back; a signal
# before that (the process still being loaded) ends any program. The delays
# count from there, so that a slow start on a loaded machine does not move
# the signal before it.
end = time.monotonic() + 5
while time.monotonic() < end:
    with open("/proc/%d/status" % p.pid) as f:
        blocked = [l for l in f if l.startswith("SigBlk:")]
    if blocked and int(blocked[0].split()[1], 16) & (1 << (signal.SIGTERM - 1)):
        break
time.sleep(delay)
p.send_signal(signal.SIGTERM)
sys.exit(p.wait() % 256)' "$delay" "$exe" -p sample -r SampleA SampleB Compare > "$d/out" 2> "$d/err"
  rc=$?
  name="signal at $delay ms"
  [ "$rc" = 16 ] || fail "$name: exit status $rc, not 16: $(cat "$d/out" "$d/err")"
  waitlog "Command line run exited with return code 4096 (0x1000)" || fail "$name: no exit line: $(cat "$d/syslog")"
done
[ "$(runs)" = "$before" ] || fail "signal at start: a task ran"
echo "signal at 0, 1, 3, 10 and 30 ms: status 16"

# A side locked by another process holds the batch where the root opens;
# SIGTERM there runs no task once the lock goes, and the run ends canceled.
hold_side() {
  mkfifo "$d/lockin"
  (sqlite3 "$folder/sample-b.db" < "$d/lockin" > "$d/lockout" 2>&1) &
  locker=$!
  exec 7> "$d/lockin"
  echo "begin exclusive; insert into product select * from product where 0; select 'locked';" >&7
  for i in $(seq 100); do grep -q locked "$d/lockout" && return 0; sleep 0.1; done
  fail "the side could not be locked: $(cat "$d/lockout")"
}
free_side() {
  echo "rollback;" >&7
  exec 7>&-
  wait "$locker"
  locker=
  rm -f "$d/lockin"
}
# at_side PID: the batch has opened the locked side's file (it waits there).
at_side() {
  for i in $(seq 600); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q "sample-b.db" && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
before=$(runs)
hold_side
: > "$d/syslog"
# Signalled itself, not through timeout(1).
"$exe" -p sample -r SampleA SampleB Compare SyncScript > "$d/out" 2> "$d/err" &
pid=$!
at_side "$pid" || fail "signal while opening: the batch did not reach the side: $(cat "$d/out" "$d/err")"
# A running batch has loaded no window toolkit: neither the toolkit's
# libraries nor GTK, GDK or X11's.
maps=$(grep -E '/lib(wx_|gtk-|gdk-|gdk_pixbuf|X11|cairo|pango)' "/proc/$pid/maps")
[ -z "$maps" ] || fail "a running batch maps window libraries: $maps"
kill -TERM "$pid"
waitlog "SIGTERM received" || fail "signal while opening: not taken: $(cat "$d/syslog")"
free_side
wait "$pid"
rc=$?
name="signal while opening"
[ "$rc" = 16 ] || fail "signal while opening: exit status $rc, not 16: $(cat "$d/out" "$d/err")"
[ "$(runs)" = "$before" ] || fail "signal while opening: a task ran: $(cat "$d/out")"
waitlog "Command line run exited with return code 4096 (0x1000)" || fail "signal while opening: no exit line"
echo "signal while opening: status $rc"

# The same once the root is open and the task handed to the scheduler, whose
# first write (the run's row) waits for the repository that another process
# is writing: the task never starts, nothing is written, the run ends
# canceled.
# stalled PID: the process has all but stopped using the processor (it
# polls the lock now and then). Its counts are its own: the case's $last
# (the last run before it) must outlive the wait.
stalled() {
  local ticks= now i
  for i in $(seq 120); do
    now=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$ticks" ] && [ $((now - ticks)) -lt 8 ] && return 0
    ticks=$now
    sleep 0.5
  done
  return 1
}
rm -f "$folder/sync-SampleB.sql"
last=$(sqlite3 "$repo" "select max(run_oid) from ostrel_run")
mkfifo "$d/repoin"
(sqlite3 "$repo" < "$d/repoin" > "$d/repoout" 2>&1) &
locker=$!
exec 8> "$d/repoin"
echo "begin immediate; select 'locked';" >&8
for i in $(seq 100); do grep -q locked "$d/repoout" && break; sleep 0.1; done
: > "$d/syslog"
"$exe" -p sample -r SampleA SampleB SyncScript > "$d/out" 2> "$d/err" &
pid=$!
at_side "$pid" && stalled "$pid" || fail "signal as the task starts: the batch did not wait: $(cat "$d/out" "$d/err")"
kill -TERM "$pid"
waitlog "SIGTERM received" || fail "signal as the task starts: not taken: $(cat "$d/syslog")"
echo "rollback;" >&8
exec 8>&-
wait "$locker"
locker=
wait "$pid"
rc=$?
name="signal as the task starts"
[ "$rc" = 16 ] || fail "signal as the task starts: exit status $rc, not 16: $(cat "$d/out" "$d/err")"
[ -e "$folder/sync-SampleB.sql" ] && fail "signal as the task starts: the task ran and wrote its script"
grep -q "^Task 'SyncScript' completed" "$d/out" && fail "signal as the task starts: the task ran: $(cat "$d/out")"
[ "$(sqlite3 "$repo" "select count(*) from ostrel_run where run_status_cd <> 'CANCELED' and run_oid > $last")" = 0 ] ||
  fail "signal as the task starts: $(sqlite3 "$repo" "select * from ostrel_run where run_oid > $last")"
waitlog "Command line run exited with return code 4096 (0x1000)" || fail "signal as the task starts: no exit line"
echo "signal as the task starts: status $rc"

# A task that does not stop (the driver waits for the lock another process
# holds) is left by a second signal: the run ends at once, canceled, and
# says so.
hold_side
: > "$d/syslog"
"$exe" -p sample -r SampleA SampleB Compare > "$d/out" 2> "$d/err" &
pid=$!
at_side "$pid" || fail "second signal: the batch did not reach the side: $(cat "$d/out" "$d/err")"
kill -TERM "$pid"
waitlog "SIGTERM received" || fail "second signal: the first was not taken: $(cat "$d/syslog")"
kill -TERM "$pid"
for i in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "second signal: still running"
fi
wait "$pid"
rc=$?
free_side
name="second signal"
[ "$rc" = 16 ] || fail "second signal: exit status $rc, not 16: $(cat "$d/out" "$d/err")"
said err "SIGTERM received again: the batch ends now"
said syslog "SIGTERM received again: the batch ends now" "Command line run exited with return code 4096 (0x1000)"
[ "$(sqlite3 "$repo" "select count(*) from ostrel_run where run_status_cd = 'STARTED'")" = 0 ] ||
  fail "second signal: a run still says started: $(sqlite3 "$repo" "select * from ostrel_run")"
echo "second signal: status $rc"

# Names: a task name with a line break stays on one line of the event log;
# a task name of 256 characters (two bytes each) is looked for whole.
batch "line break" 255 -p sample -r SampleA SampleB "$(printf 'Com\npare')"
said err "Failed to run task 'Com\\npare'"
said events "Failed to run task 'Com\\npare'" "\"Com\\npare\""
grep -q 'Com<LF>pare' "$d/events" && fail "line break: a raw line break in the event log: $(cat "$d/events")"
long=$(python3 -c 'print("\u00e9" * 256)')
sqlite3 "$repo" "update ostrel_schedule set sched_name = '$long' where sched_name = 'Compare'"
batch "long name" 0 -p sample -r SampleA SampleB "$long"
sqlite3 "$repo" "update ostrel_schedule set sched_name = 'Compare' where sched_name = '$long'"
said out "Task '$long' completed"

# -p without its name is refused, not run under the default profile.
batch "no profile name" 255 -p -r SampleA SampleB Compare
said err "The option -p needs a profile name"
for made in "$XDG_DATA_HOME/tallymatch/tallymatch.db" "$XDG_CONFIG_HOME/tallymatch/tallymatch.ini"; do
  [ -e "$made" ] && fail "no profile name: made the default profile's $made"
done

# The repository follows the profile's name: a profile copied from the
# sample's gets a repository of its own instead of writing into the sample's.
cp "$XDG_CONFIG_HOME/tallymatch/sample.ini" "$XDG_CONFIG_HOME/tallymatch/copy.ini"
before=$(runs)
batch "copied profile" 255 -p copy -r SampleA SampleB Compare
said err "Newly created repository"
[ -s "$XDG_DATA_HOME/tallymatch/copy.db" ] || fail "copied profile: no repository of its own"
[ "$(runs)" = "$before" ] || fail "copied profile: it wrote into the sample's repository"
# Its repository made, the copy's next run reads and writes that one only.
batch "copied profile again" 255 -p copy -r SampleA SampleB Compare
[ "$(runs)" = "$before" ] || fail "copied profile again: it wrote into the sample's repository"
[ "$(sqlite3 "$XDG_DATA_HOME/tallymatch/copy.db" "select count(*) from ostrel_run")" = 0 ] ||
  fail "copied profile again: a task ran on an empty repository"

# A data folder that cannot hold the repository is named.
touch "$d/plainfile"
XDG_DATA_HOME=$d/plainfile batch "no repository" 255 -p sample -r SampleA SampleB Compare
said err "$d/plainfile/tallymatch/sample.db"

# Without HOME and the XDG folders nothing is made in a shared folder: the
# batch refuses at once.
mkdir "$d/tmp"
: > "$d/syslog"
env -i PATH="$PATH" TMPDIR="$d/tmp" TALLYMATCH_SYSLOG_SOCKET="$TALLYMATCH_SYSLOG_SOCKET" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  timeout 60 "$exe" -p nohome -r SampleA SampleB Compare > "$d/out" 2> "$d/err"
rc=$?
name="no home"
[ "$rc" = 255 ] || fail "no home: exit status $rc, not 255: $(cat "$d/out" "$d/err")"
said err "Neither HOME nor XDG_CONFIG_HOME is set"
[ -z "$(ls -A "$d/tmp")" ] || fail "no home: made $(ls -A "$d/tmp")"
# Shared folders: whatever another run left there is not this run's.
for made in /tmp/.config/tallymatch/nohome.ini /tmp/tallymatch/nohome.db; do
  [ -n "$(find "$made" -newer "$d/tmp" 2>/dev/null)" ] && fail "no home: made $made"
done
echo "no home: status $rc"

# An event log that cannot be written (a socket of another kind) is said to
# be so once, on standard error.
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM); s.bind(sys.argv[1]); s.listen(1); time.sleep(300)' "$d/stream" &
stream=$!
for i in $(seq 100); do [ -S "$d/stream" ] && break; sleep 0.1; done
TALLYMATCH_SYSLOG_SOCKET=$d/stream timeout 240 "$exe" -p sample -r SampleA SampleB Nothing > "$d/out" 2> "$d/err"
rc=$?
kill "$stream"
name="unwritable syslog"
[ "$rc" = 255 ] || fail "unwritable syslog: exit status $rc: $(cat "$d/out" "$d/err")"
[ "$(grep -c "Failed to write to the system log" "$d/err")" = 1 ] || fail "unwritable syslog: $(cat "$d/err")"
grep -qi "overwrite events" "$d/err" && fail "unwritable syslog: another platform's advice: $(cat "$d/err")"
said err "Failed to run task 'Nothing'"
echo "unwritable syslog: status $rc"

# The help names the batch, its exit statuses and where the files lie.
"$exe" --help > "$d/out" 2>&1 || fail "help: $(cat "$d/out")"
name=help
said out "tlymatch -p PROFILE -r NAME1 NAME2 TASK..." "Exit status: 0" "255" "16" "PROFILE.ini" \
  "\$XDG_DATA_HOME/tallymatch/PROFILE.db" "SIGTERM"
echo "batch task checks: ok"
