#!/usr/bin/env bash
# Runs a window-test binary (one ctest shard of it) on a virtual X display of
# its own:
#
#   tly_gui_run.sh <lsan suppressions> <test binary> [args...]
#
# Simulated input and keyboard focus belong to a display, so window tests of
# two processes on one display take each other's clicks; with a display per
# shard the shards run side by side. Xvfb chooses a free display number
# itself (-displayfd), so shards that start at the same moment never pick the
# same one. Without Xvfb the shard uses $DISPLAY, one shard at a time (a lock
# per display); with neither the binary reports that it has no display.
# A GTK critical message aborts the binary, so that it fails the shard,
# unless the caller sets G_DEBUG itself.
set -uo pipefail

supp=$1
shift
export NO_AT_BRIDGE=${NO_AT_BRIDGE:-1}
export G_DEBUG=${G_DEBUG-fatal-criticals}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$supp}

if ! command -v Xvfb >/dev/null; then
  [[ -n ${DISPLAY:-} ]] || exec "$@"
  lock="${TMPDIR:-/tmp}/tly-display-${DISPLAY//[^0-9A-Za-z.]/_}.lock"
  exec flock "$lock" "$@"
fi

log=$(mktemp "${TMPDIR:-/tmp}/tly-xvfb.XXXXXX")
# The server writes its display number to the pipe once it accepts clients.
exec {xfd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp </dev/null 2>"$log")
xvfb=$!
num=""
read -r -t 60 -u "$xfd" num
if [[ ! $num =~ ^[0-9]+$ ]]; then
  echo "tly_gui_run: Xvfb did not start:" >&2
  cat "$log" >&2
  kill "$xvfb" 2>/dev/null
  rm -f "$log"
  exit 1
fi
export DISPLAY=":$num"
unset XAUTHORITY
# The display goes with the shard, however the shard ends.
# shellcheck disable=SC2317  # called by the trap
stop_display() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -f "$log"
}
trap stop_display EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$@"
