#!/bin/sh
# Runs the executable's main job on a fresh embedded database.
set -u
exe=$1
XDG_DATA_HOME=$(mktemp -d /tmp/tly-main.XXXXXX)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" 2>&1) || fail "first run exited $?: $out"
echo "$out"
echo "$out" | grep -q "^Created the embedded database $XDG_DATA_HOME/tallymatch/tallymatch.db" || fail "no database created"
echo "$out" | grep -q "^Connected to SQLite .*(dialect code SQLITE)" || fail "not connected"
echo "$out" | grep -q "^(1 row)" || fail "no result printed"

out=$("$exe" --sql "select 'Grüße' as greeting union all select null" 2>&1) || fail "second run exited $?: $out"
echo "$out" | grep -q "Created the embedded" && fail "existing database created again"
echo "$out" | grep -q "^Grüße" || fail "non-ASCII value not printed: $out"
echo "$out" | grep -q "^(2 rows)" || fail "row count missing: $out"

if out=$("$exe" --sql "selec x" 2>&1); then fail "a bad query succeeded"; fi
echo "$out" | grep -q 'syntax error' || fail "the driver's error was not shown: $out"
echo "main job: ok"
