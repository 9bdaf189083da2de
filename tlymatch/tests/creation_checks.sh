#!/bin/sh
# Creating the embedded repository: a start killed while it creates leaves no
# file the next start takes for a repository, an empty file gets the tables,
# a database that is not a complete repository is refused, and a missing
# script fails the creation before anything is made.
set -u
exe=$1
d=$(mktemp -d /tmp/tly-create.XXXXXX)
trap 'rm -rf "$d"' EXIT
XDG_DATA_HOME=$d/data
export XDG_DATA_HOME
. "$(dirname "$0")/checks.sh"
level_query="select replevel from ostrel_repository where rep_type_cd = 'CUR'"


# is_repository DB: the database answers with level 144.
is_repository() {
  out=$("$exe" --database "$1" --sql "$level_query" 2>&1) || fail "$1 is no repository: $out"
  echo "$out" | grep -Eq "^ *144 *$" || fail "$1 has no level 144: $out"
}

# What a creation stopped halfway left behind: tables, no level row.
sqlite3 "$d/half.db" "create table ostrel_repository (rep_type_cd char(8), replevel smallint, ctrl_upd_dtm timestamp,
  ctrl_usr_id varchar(256)); create table ostrel_node (node_no integer);" || fail "sqlite3 could not make half.db"
refused "half-made repository" "is not a complete repository: it records no repository level" --database "$d/half.db"
sqlite3 "$d/other.db" "create table t (a integer)"
refused "database without the tables" "is not a complete repository: it has no repository tables" \
  --database "$d/other.db"
sqlite3 "$d/old.db" "create table ostrel_repository (rep_type_cd char(8), replevel smallint, ctrl_upd_dtm timestamp,
  ctrl_usr_id varchar(256)); insert into ostrel_repository values ('CUR', 143, null, null);"
refused "older level" "its repository level is 143, where this program uses level 144" --database "$d/old.db"
refused "older level, how to update" "Update it with: tlymatch --database $d/old.db --update-repository" \
  --database "$d/old.db"

# An empty file gets the repository.
: > "$d/empty.db"
out=$("$exe" --database "$d/empty.db" 2>&1) || fail "empty file: exited $?: $out"
echo "$out" | grep -q "^Created the embedded database $d/empty.db" || fail "empty file: not created: $out"
is_repository "$d/empty.db"
echo "empty file: created"

# A start killed while it creates: the target is either missing or complete,
# and the next start ends with a repository.
"$exe" --database "$d/killed.db" > /dev/null 2>&1 &
pid=$!
tries=0
until [ -n "$(find "$d" -maxdepth 1 -name '.killed.db.creating-*' 2>/dev/null)" ] || [ -e "$d/killed.db" ]; do
  tries=$((tries + 1))
  [ $tries -gt 3000 ] && fail "the creation never began"
  sleep 0.01
done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
if [ -e "$d/killed.db" ]; then
  is_repository "$d/killed.db"
  echo "killed start: it had finished, the repository is whole"
else
  out=$("$exe" --database "$d/killed.db" 2>&1) || fail "start after the kill: exited $?: $out"
  echo "$out" | grep -q "^Created the embedded database" || fail "start after the kill: not created: $out"
  is_repository "$d/killed.db"
  echo "killed start: nothing left behind, the next start creates"
fi
[ -n "$(find "$d" -maxdepth 1 -name '.killed.db.creating-*')" ] && fail "killed start: its part outlived the next start"

# Parts left by creations whose process is gone are removed by the next
# start; a part of a process still running is kept.
sleep 60 &
alive=$!
dead=$(sh -c 'echo $$')
for p in "$dead" "$alive"; do
  : > "$d/.parts.db.creating-$p"
  : > "$d/.parts.db.creating-$p-journal"
done
out=$("$exe" --database "$d/parts.db" 2>&1) || fail "parts: exited $?: $out"
[ -e "$d/.parts.db.creating-$dead" ] || [ -e "$d/.parts.db.creating-$dead-journal" ] &&
  fail "parts: a dead creation's part was left: $(ls -a "$d")"
[ -e "$d/.parts.db.creating-$alive" ] && [ -e "$d/.parts.db.creating-$alive-journal" ] ||
  fail "parts: a running creation's part was removed"
kill "$alive"
wait "$alive" 2>/dev/null
echo "parts of dead creations: removed"

# A lookup file missing: nothing is created, and the run says why.
copy=$d/exe
mkdir "$copy"
cp "$exe" "$copy/tlymatch"
cp -r "$(dirname "$exe")/Sql" "$copy/Sql"
rm "$copy/Sql/Shared/ostrel_weekday.sql"
if out=$("$copy/tlymatch" --database "$d/nolookup.db" 2>&1); then fail "missing lookup file: exited 0: $out"; fi
echo "$out" | grep -q "ostrel_weekday.sql is missing" || fail "missing lookup file: not named: $out"
echo "$out" | grep -q "^Created" && fail "missing lookup file: said Created: $out"
[ -e "$d/nolookup.db" ] && fail "missing lookup file: a database was left behind"
[ -n "$(find "$d" -maxdepth 1 -name '.nolookup.db.creating-*')" ] && fail "missing lookup file: a part was left"
echo "missing lookup file: refused"

# The update of an older repository: without the step's script it fails and
# names it; with it the level is written and the database opens.
if out=$("$copy/tlymatch" --database "$d/old.db" --update-repository 2>&1); then
  fail "update without its script: exited 0: $out"
fi
echo "$out" | grep -q "Repository script upd_rep for level 144 was not found" || fail "update: script not named: $out"
mkdir -p "$copy/Sql/Shared/144"
echo "-- nothing changes from 143 to 144 here" > "$copy/Sql/Shared/144/upd_rep_143_144.sql"
out=$("$copy/tlymatch" --database "$d/old.db" --update-repository 2>&1) || fail "update: exited $?: $out"
echo "$out" | grep -q "^Updated the repository $d/old.db from level 143 to level 144" || fail "update: not said: $out"
out=$("$copy/tlymatch" --database "$d/old.db" --update-repository 2>&1) || fail "update again: exited $?: $out"
echo "$out" | grep -q "is at level 144 already" || fail "update again: $out"
"$exe" --database "$d/old.db" > /dev/null 2>&1 || fail "the updated repository does not open"
refused "update of a database without one" "holds no repository to update" --database "$d/other.db" \
  --update-repository
echo "older repository: updated"

# A disk that fills while the repository is made (here a file size limit,
# which fails every write past it as a full disk does): the creation stops
# at the first failed write, says so once, and leaves nothing behind.
out=$( (trap '' XFSZ; ulimit -f 200; "$exe" --database "$d/full.db") 2>&1) && fail "full disk: exited 0: $out"
lines=$(echo "$out" | grep -c .)
[ "$lines" -le 2 ] || fail "full disk: $lines lines: $out"
echo "$out" | grep -q "Failed to Create new repository in $d/full.db: nothing was kept" || fail "full disk: $out"
echo "$out" | grep -q "only partly created" && fail "full disk: speaks of a database that is gone: $out"
[ -e "$d/full.db" ] && fail "full disk: a database was left behind"
[ -n "$(find "$d" -maxdepth 1 -name '.full.db.creating-*')" ] && fail "full disk: a part was left"
echo "full disk: stopped at the first failure"
echo "creation checks: ok"
