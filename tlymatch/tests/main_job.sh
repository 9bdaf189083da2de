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

# The new database is a repository: every table, level 145, foreign keys on.
out=$("$exe" --sql "select replevel from ostrel_repository where rep_type_cd = 'CUR'" 2>&1) || fail "level query exited $?: $out"
echo "$out" | grep -Eq "^ *145 *$" || fail "repository level 145 not recorded: $out"
out=$("$exe" --sql "select count(*) as tables from sqlite_master where type = 'table' and name like 'ostrel%'" 2>&1) || fail "table count exited $?: $out"
echo "$out" | grep -Eq "^ *9[0-9] *$" || fail "repository tables missing: $out"
out=$("$exe" --sql "pragma foreign_keys" 2>&1) || fail "pragma exited $?: $out"
echo "$out" | grep -Eq "^ *1 *$" || fail "foreign keys are not enforced: $out"

out=$("$exe" --sql "select 'Grüße' as greeting union all select null" 2>&1) || fail "second run exited $?: $out"
echo "$out" | grep -q "Created the embedded" && fail "existing database created again"
echo "$out" | grep -q "^Grüße" || fail "non-ASCII value not printed: $out"
echo "$out" | grep -q "^(2 rows)" || fail "row count missing: $out"

# Columns are as wide as their contents (labels, values, the NULL marker), as
# database clients lay them out, not as wide as the driver's display size.
out=$("$exe" --sql "select 'ab' as x, 12345 as n, 'Grüße' as g union all select 'abcd', 7, null" 2>&1) \
  || fail "layout query exited $?: $out"
echo "$out" | grep -qx -- "---- ----- -----" || fail "columns not fitted to their contents: $out"
echo "$out" | grep -qx "ab   12345 Grüße" || fail "a row is not laid out to the columns: $out"
echo "$out" | grep -Eqx "abcd +7 +NULL" || fail "a row is not laid out to the columns: $out"

if out=$("$exe" --sql "selec x" 2>&1); then fail "a bad query succeeded"; fi
echo "$out" | grep -q 'syntax error' || fail "the driver's error was not shown: $out"
# Without its scripts the program creates no database at all, so the next
# start does not take an empty file for a repository.
copy=$(mktemp -d /tmp/tly-main-exe.XXXXXX)
trap 'rm -rf "$XDG_DATA_HOME" "$copy"' EXIT
cp "$exe" "$copy/tlymatch"
cp "$(dirname "$exe")/tlymatch-cmd" "$copy/tlymatch-cmd"
if out=$("$copy/tlymatch" --database "$copy/none.db" 2>&1); then fail "created a repository without scripts: $out"; fi
echo "$out" | grep -q "Sql folder" || fail "the missing scripts were not named: $out"
[ -e "$copy/none.db" ] && fail "a database without the repository was left behind"
echo "main job: ok"
