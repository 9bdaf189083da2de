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


# is_repository DB: the database answers with level 145.
is_repository() {
  out=$("$exe" --database "$1" --sql "$level_query" 2>&1) || fail "$1 is no repository: $out"
  echo "$out" | grep -Eq "^ *145 *$" || fail "$1 has no level 145: $out"
}

# What a creation stopped halfway left behind: tables, no level row.
sqlite3 "$d/half.db" "create table ostrel_repository (rep_type_cd char(8), replevel smallint, ctrl_upd_dtm timestamp,
  ctrl_usr_id varchar(256)); create table ostrel_node (node_no integer);" || fail "sqlite3 could not make half.db"
refused "half-made repository" "is not a complete repository: it records no repository level" --database "$d/half.db"
sqlite3 "$d/other.db" "create table t (a integer)"
refused "database without the tables" "is not a complete repository: it has no repository tables" \
  --database "$d/other.db"
# A repository of level 143: one this program made, its level put back.
"$exe" --database "$d/old.db" > /dev/null 2>&1 || fail "could not make old.db"
sqlite3 "$d/old.db" "update ostrel_repository set replevel = 143 where rep_type_cd = 'CUR'" ||
  fail "sqlite3 could not change old.db"
refused "older level" "its repository level is 143, where this program uses level 145" --database "$d/old.db"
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
cp "$(dirname "$exe")/tlymatch-cmd" "$copy/tlymatch-cmd"
cp -r "$(dirname "$exe")/Sql" "$copy/Sql"
rm "$copy/Sql/Shared/ostrel_weekday.sql"
if out=$("$copy/tlymatch" --database "$d/nolookup.db" 2>&1); then fail "missing lookup file: exited 0: $out"; fi
echo "$out" | grep -q "ostrel_weekday.sql is missing" || fail "missing lookup file: not named: $out"
echo "$out" | grep -q "^Created" && fail "missing lookup file: said Created: $out"
[ -e "$d/nolookup.db" ] && fail "missing lookup file: a database was left behind"
[ -n "$(find "$d" -maxdepth 1 -name '.nolookup.db.creating-*')" ] && fail "missing lookup file: a part was left"
echo "missing lookup file: refused"

# The update of an older repository: without the step's script it fails and
# names it; with it every step to the program's level runs and the database
# opens.
if out=$("$copy/tlymatch" --database "$d/old.db" --update-repository 2>&1); then
  fail "update without its script: exited 0: $out"
fi
echo "$out" | grep -q "Repository script upd_rep for level 144 was not found" || fail "update: script not named: $out"
mkdir -p "$copy/Sql/Shared/144"
echo "-- nothing changes from 143 to 144 here" > "$copy/Sql/Shared/144/upd_rep_143_144.sql"
out=$("$copy/tlymatch" --database "$d/old.db" --update-repository 2>&1) || fail "update: exited $?: $out"
echo "$out" | grep -q "^Updated the repository $d/old.db from level 143 to level 145" || fail "update: not said: $out"
out=$("$copy/tlymatch" --database "$d/old.db" --update-repository 2>&1) || fail "update again: exited $?: $out"
echo "$out" | grep -q "is at level 145 already" || fail "update again: $out"
"$exe" --database "$d/old.db" > /dev/null 2>&1 || fail "the updated repository does not open"
refused "update of a database without one" "holds no repository to update" --database "$d/other.db" \
  --update-repository
echo "older repository: updated"

# A repository an earlier build made at level 144 lacks the object SQL shipped
# since then. The installed step to 145 brings the shipped lookup rows to what
# a new repository holds and keeps a row the user added; a second update
# finds nothing to do.
lookup_tables="ostrel_dbms_object ostrel_dbms_sql_key ostrel_dbms_column_code ostrel_replevel ostrel_node_type"
user_row="insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql) values ('PG', 'VIEW',
  'RS', 'select viewname from pg_views')"
# lookup_rows DB: the rows of those tables, without the audit columns.
lookup_rows() {
  cp "$1" "$d/rows.db"
  for t in $lookup_tables; do
    sqlite3 "$d/rows.db" "update $t set ctrl_ins_dtm = null, ctrl_upd_dtm = null, ctrl_usr_id = null;
      select '$t', * from $t order by 2, 3, 4, 5, 6;" || fail "sqlite3 could not read $t of $1"
  done
  rm -f "$d/rows.db"
}
for db in fresh.db made144.db; do
  "$exe" --database "$d/$db" > /dev/null 2>&1 || fail "could not make $db"
done
sqlite3 "$d/made144.db" "delete from ostrel_dbms_object; delete from ostrel_dbms_sql_key;
  delete from ostrel_dbms_column_code; delete from ostrel_replevel;
  insert into ostrel_replevel (replevel, description) values (144, 'Repository level 144');
  update ostrel_repository set replevel = 144 where rep_type_cd = 'CUR'" || fail "sqlite3 could not change made144.db"
for db in fresh.db made144.db; do
  sqlite3 "$d/$db" "$user_row" || fail "sqlite3 could not add the user's row to $db"
done
expected=$(lookup_rows "$d/fresh.db")
[ "$(lookup_rows "$d/made144.db")" = "$expected" ] && fail "made144.db has the lookup rows already"
refused "level 144" "its repository level is 144, where this program uses level 145" --database "$d/made144.db"
out=$("$exe" --database "$d/made144.db" --update-repository 2>&1) || fail "update of 144: exited $?: $out"
echo "$out" | grep -q "^Updated the repository $d/made144.db from level 144 to level 145" ||
  fail "update of 144: not said: $out"
got=$(lookup_rows "$d/made144.db")
[ "$got" = "$expected" ] || fail "update of 144: the lookup rows differ from a new repository's (< updated, > new):
$(echo "$got" > "$d/got.txt"; echo "$expected" | diff "$d/got.txt" - | head -20)"
out=$("$exe" --database "$d/made144.db" --update-repository 2>&1) || fail "update of 144 again: exited $?: $out"
echo "$out" | grep -q "is at level 145 already" || fail "update of 144 again: $out"
[ "$(lookup_rows "$d/made144.db")" = "$expected" ] || fail "update of 144 again: the lookup rows changed"
is_repository "$d/made144.db"
echo "repository of level 144: updated"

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
# Without the SQLite ODBC driver the start says which package to install,
# and makes nothing.
mkdir "$d/nodriver"
awk '/^\[/ { skip = ($0 ~ /^\[SQLite/) } !skip' "$(odbcinst -j | sed -n 's/^DRIVERS\.*: //p')" \
  > "$d/nodriver/odbcinst.ini" 2>/dev/null || :
out=$(ODBCSYSINI="$d/nodriver" "$exe" --database "$d/nodriver.db" 2>&1) && fail "no driver: exited 0: $out"
echo "$out" | grep -q "apt-get install libsqliteodbc" || fail "no driver: no package named: $out"
[ -e "$d/nodriver.db" ] && fail "no driver: a database was made"
echo "no driver: the package to install is named"
echo "creation checks: ok"
