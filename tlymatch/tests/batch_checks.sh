#!/bin/sh
# Command-line batch runs without a display: their exit statuses, their
# messages, and the task lines and exit line that reach the event log (a
# syslog socket this test listens on).
set -u
exe=$1
d=$(mktemp -d /tmp/tly-batch.XXXXXX)
listener=
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  rm -rf "$d"
}
trap cleanup EXIT
. "$(dirname "$0")/checks.sh"
unset DISPLAY WAYLAND_DISPLAY
HOME=$d/home XDG_DATA_HOME=$d/data XDG_CONFIG_HOME=$d/config
export HOME XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
listen_syslog "$d"

# batch NAME STATUS TEXT ARGS...: the run ends with STATUS, says TEXT on
# standard error and in the event log, and the event log gets its exit line.
batch() {
  name=$1 want=$2 text=$3
  shift 3
  : > "$d/syslog"
  out=$("$exe" "$@" 2>&1)
  rc=$?
  [ "$rc" = "$want" ] || fail "$name: exit status $rc, not $want: $out"
  echo "$out" | grep -qF -- "$text" || fail "$name: no \"$text\" in: $out"
  # The exit line is the last event written; wait until it has arrived.
  for i in $(seq 100); do grep -q "Command line run exited" "$d/syslog" && break; sleep 0.1; done
  grep -qF -- "$text" "$d/syslog" || fail "$name: \"$text\" not in the event log: $(cat "$d/syslog")"
  grep -q "Command line run exited with return code -1 (0xffffffff)" "$d/syslog" ||
    fail "$name: no exit line: $(cat "$d/syslog")"
  echo "$name: status $rc"
}

batch "fresh profile" 255 "Newly created repository (no task is setup up)" -p sample -r SampleA SampleB Compare
[ -s "$XDG_DATA_HOME/tallymatch/sample.db" ] || fail "the repository was not created"
batch "unknown root" 255 "Comparison root 'SampleA/SampleB' was not found in workspace 'Workspace'" \
  -p sample -r SampleA SampleB Compare SyncScript
batch "no task" 255 "Run a task with -r" -p sample -r SampleA SampleB
# The exit line names the command line; quoted names come back whole.
grep -qF -- '-r "SampleA" "SampleB"' "$d/syslog" || fail "the exit line does not name the command line: $(cat "$d/syslog")"
# A data folder that cannot hold the repository.
touch "$d/plainfile"
XDG_DATA_HOME=$d/plainfile batch "no repository" 255 "Not connected to repository" -p sample -r A B t
# Each run under the profile uses its own repository only: no other appeared.
[ "$(ls "$XDG_DATA_HOME/tallymatch")" = sample.db ] || fail "unexpected files: $(ls "$XDG_DATA_HOME/tallymatch")"
echo "batch checks: ok"
