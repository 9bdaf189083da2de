#!/bin/sh
# The interactive start (--window) on the display of the test run: the
# window shows, "Ready" is logged once the start has finished, and closing
# the window (its close message, SIGTERM or SIGINT) ends the process with 0;
# the first start makes the profile's repository. Without a display, or with
# one that cannot be reached, the start fails at once with a message.
set -u
exe=$1
here=$(dirname "$0")
. "$here/checks.sh"
d=$(mktemp -d /tmp/tly-window.XXXXXX)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$d"' EXIT
HOME=$d/home XDG_DATA_HOME=$d/data XDG_CONFIG_HOME=$d/config XDG_CACHE_HOME=$d/cache XDG_RUNTIME_DIR=$d/run
export HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export NO_AT_BRIDGE=1
# A GTK critical message aborts the window, as in the window tests
# (cmake/tly_gui_run.sh), unless the caller sets G_DEBUG itself.
G_DEBUG=${G_DEBUG-fatal-criticals}
export G_DEBUG
# Memory the toolkit's libraries keep for the process's life is not ours.
LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$here/../.." && pwd)/scripts/lsan.supp}
export LSAN_OPTIONS
# The window goes to the X display.
unset WAYLAND_DISPLAY

if [ -z "${DISPLAY:-}" ]; then
  case "${CI:-}" in true|1|yes) fail "no display for the window checks" ;; esac
  echo "no display: window checks skipped"
  exit 77
fi

# start NAME LINE ARGS...: starts the window in the background ($pid, output
# in $d/NAME.out) and waits, bounded, for the line LINE.
start() {
  name=$1 line=$2
  shift 2
  "$exe" --window "$@" >"$d/$name.out" 2>&1 &
  pid=$!
  for i in $(seq 1200); do
    grep -qx -- "$line" "$d/$name.out" && return 0
    kill -0 "$pid" 2>/dev/null || fail "$name: ended before \"$line\": $(cat "$d/$name.out")"
    sleep 0.1
  done
  fail "$name: no \"$line\" within 120 seconds: $(cat "$d/$name.out")"
}

# ends NAME: waits, bounded, for the process to end; it must exit 0.
ends() {
  for i in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$1: still running 60 seconds after the close: $(cat "$d/$1.out")"
  wait "$pid"
  rc=$?
  pid=
  [ "$rc" = 0 ] || fail "$1: exited $rc: $(cat "$d/$1.out")"
  grep -q "Application is exiting" "$d/$1.out" || fail "$1: did not close through the application: $(cat "$d/$1.out")"
  echo "$1: closed, exit 0"
}

# The first start makes the repository; the window's close message ends it.
start first Ready
python3 "$here/x11_window.py" shown Tallymatch "$pid" || fail "first: no window shown: $(cat "$d/first.out")"
grep -q "Repository created successfully" "$d/first.out" || fail "first: no repository made: $(cat "$d/first.out")"
ls "$XDG_DATA_HOME"/tallymatch/*.db >/dev/null 2>&1 || fail "first: no repository file in $XDG_DATA_HOME/tallymatch"
# The creation is announced before it runs, and its end after.
creating=$(grep -n "Creating embedded repository" "$d/first.out" | head -n 1 | cut -d: -f1)
created=$(grep -n "Repository created successfully" "$d/first.out" | head -n 1 | cut -d: -f1)
[ -n "$creating" ] && [ "$creating" -lt "$created" ] || fail "first: the creation was not announced first: $(cat "$d/first.out")"
# A new repository is at the program's level.
level=$(sqlite3 "$XDG_DATA_HOME/tallymatch/tallymatch.db" "select replevel from ostrel_repository where rep_type_cd = 'CUR'")
[ "$level" = 145 ] || fail "first: the new repository is at level '$level', not 145"
python3 "$here/x11_window.py" close Tallymatch "$pid" || fail "first: no window to close"
ends first

# Later starts use the repository made then; SIGTERM and SIGINT close too.
for sig in TERM INT; do
  start "sig$sig" Ready
  grep -q "Creating embedded repository" "$d/sig$sig.out" && fail "sig$sig: the repository was made again"
  kill -"$sig" "$pid"
  ends "sig$sig"
done

# SIGTERM while a modal dialog is open (Tools > Data Sources, F12): the
# dialog is cancelled and the window closes all the same.
if command -v xdotool >/dev/null; then
  start modal Ready
  python3 "$here/x11_window.py" shown Tallymatch "$pid" || fail "modal: no window shown: $(cat "$d/modal.out")"
  xdotool search --onlyvisible --pid "$pid" --name '^Tallymatch$' windowfocus --sync key F12 2>/dev/null
  for i in $(seq 300); do
    python3 "$here/x11_window.py" shown "Data Sources" "$pid" && break
    sleep 0.1
  done
  python3 "$here/x11_window.py" shown "Data Sources" "$pid" || fail "modal: F12 showed no Data Sources"
  kill -TERM "$pid"
  ends modal
fi

# Started minimized (-m), the window waits in the tray, or minimized where
# there is none; the start goes on to Ready all the same.
start minimized Ready -m
kill -TERM "$pid"
ends minimized

# A profile of its own gets a repository of its own.
start profile Ready -p window-profile
grep -q "Repository created successfully" "$d/profile.out" || fail "profile: no repository made: $(cat "$d/profile.out")"
kill -TERM "$pid"
ends profile
[ "$(ls "$XDG_DATA_HOME/tallymatch" | grep -c '\.db$')" = 2 ] || fail "not two repositories: $(ls "$XDG_DATA_HOME/tallymatch")"

# A close asked for while the start makes the repository: the start
# finishes, the window closes with 0 without saying Ready, and the next start
# finds the repository whole.
"$exe" --window -p early >"$d/early.out" 2>&1 &
pid=$!
for i in $(seq 6000); do
  ls -a "$XDG_DATA_HOME/tallymatch" | grep -q early && break
  kill -0 "$pid" 2>/dev/null || fail "early: ended before the repository was begun: $(cat "$d/early.out")"
  sleep 0.01
done
kill -TERM "$pid"
ends early
grep -qx Ready "$d/early.out" && fail "early: Ready after the close had begun: $(cat "$d/early.out")"
start early-again Ready -p early
grep -q "Created the embedded" "$d/early-again.out" && fail "early-again: the repository was made again"
kill -TERM "$pid"
ends early-again

# A fresh profile whose repository file holds a database that is not a
# repository: the window stays without one (no Ready), closes with 0 and
# leaves the data as it was.
XDG_DATA_HOME=$d/other/data XDG_CONFIG_HOME=$d/other/config
mkdir -p "$XDG_DATA_HOME/tallymatch"
sqlite3 "$XDG_DATA_HOME/tallymatch/tallymatch.db" "create table t (a integer); insert into t values (7)" \
  || fail "sqlite3 could not make the database"
start norepository "Error: Not connected to repository"
grep -q "does not have a valid repository" "$d/norepository.out" || fail "norepository: no reason given: $(cat "$d/norepository.out")"
sleep 1
grep -qx Ready "$d/norepository.out" && fail "norepository: Ready without a repository"
kill -TERM "$pid"
ends norepository
[ "$(sqlite3 "$XDG_DATA_HOME/tallymatch/tallymatch.db" "select a from t")" = 7 ] || fail "norepository: the data changed"
[ "$(sqlite3 "$XDG_DATA_HOME/tallymatch/tallymatch.db" "select count(*) from sqlite_master")" = 1 ] \
  || fail "norepository: tables were added"
XDG_DATA_HOME=$d/data XDG_CONFIG_HOME=$d/config

# Without a display, with one nobody serves, and with arguments the window
# does not take: a clear failure, at once, and never a hang.
while IFS='|' read -r what display text args; do
  out=$(DISPLAY=$display timeout 60 "$exe" --window $args 2>&1)
  rc=$?
  [ "$rc" = 124 ] && fail "$what: still running after 60 seconds: $out"
  [ "$rc" = 0 ] && fail "$what: exited 0: $out"
  echo "$out" | grep -qF -- "$text" || fail "$what: no \"$text\" in: $out"
  echo "$out" | grep -q "^Ready" && fail "$what: the window started: $out"
  echo "$what: refused ($rc)"
done <<EOF
no display||No display to show the window on|
unserved display|:31999|could not be started on display ':31999'|
console option|$DISPLAY|Unknown argument '--sql'|--sql x
refused profile|$DISPLAY|Invalid profile name '../x'|-p ../x
EOF
echo "window checks: ok"
