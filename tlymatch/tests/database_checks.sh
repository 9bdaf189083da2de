#!/bin/sh
# The executable on database paths that are not what they seem: names the
# driver would split into attributes, files that are no database, folders,
# dangling links, folders it may not write, a database another process has
# locked; and numbers printed under a locale with a decimal comma.
set -u
exe=$1
d=$(mktemp -d /tmp/tly-dbcheck.XXXXXX)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  # Lets a lock holder still waiting for its word go (opening read-write never blocks).
  [ -p "$d/release" ] && echo go 1<>"$d/release"
  rm -rf "$d"
}
trap cleanup EXIT
XDG_DATA_HOME=$d/data
export XDG_DATA_HOME
. "$(dirname "$0")/checks.sh"
is_ci() { case ${CI:-} in [Tt][Rr][Uu][Ee] | 1 | [Yy][Ee][Ss]) return 0 ;; esac; return 1; }


# A name with ';' must not reach the driver, whether the file exists or not.
sqlite3 "$d/q;LoadExt=x" "create table t(a)" || fail "sqlite3 could not make the test database"
refused "existing file with ;" "contains a character the driver cannot take" --database "$d/q;LoadExt=x"
refused "new file with ;" "contains a character the driver cannot take" --database "$d/new;Database=other.db"
refused "braced name" "contains a character the driver cannot take" --database "$d/{x}.db"
[ -e "$d/q" ] && fail "the driver opened another database"
[ -e "$d/new" ] || [ -e "$d/other.db" ] && fail "a database was created for a refused name"

printf 'not a database at all, but longer than a header\n' > "$d/text.db"
refused "text file" "is not an SQLite database" --database "$d/text.db"
printf 'SQLite' > "$d/short.db"
refused "short file" "is not an SQLite database" --database "$d/short.db"
refused "folder" "is a folder, not a file" --database "$d"
ln -s "$d/missing.db" "$d/link.db"
refused "dangling link" "is a symbolic link to $d/missing.db, which does not exist" --database "$d/link.db"
[ -e "$d/missing.db" ] && fail "the link's target was created"
touch "$d/plainfile"
refused "file as folder" "Cannot" --database "$d/plainfile/x.db"

# Names the driver would read as a URI (another file, or memory) or as
# memory: the repository goes into the file of exactly that name.
sqlite3 "$d/t2.db" "create table existing (a)" || fail "sqlite3 could not make t2.db"
for name in 'file:t2.db' 'file:x?mode=memory' ':memory:'; do
  out=$(cd "$d" && "$exe" --database "$name" 2>&1) || fail "$name: exited $?: $out"
  echo "$out" | grep -q "^Connected" || fail "$name: not connected: $out"
  tables=$(sqlite3 "$d/$name" "select count(*) from sqlite_master where type = 'table'") || fail "$name: unreadable"
  [ "$tables" -gt 0 ] || fail "$name: the file named holds no repository: $out"
  out=$(cd "$d" && "$exe" --database "$name" 2>&1) || fail "$name: second run exited $?: $out"
  echo "$out" | grep -q "Created" && fail "$name: the repository was made again: $out"
  echo "$name: the file named"
done
[ "$(sqlite3 "$d/t2.db" "select group_concat(name) from sqlite_master")" = existing ] ||
  fail "t2.db was changed through a URI name"

# A folder the program may not write: as root the check runs as nobody.
mkdir "$d/ro"
chmod 755 "$d"
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null; then
    chmod 755 "$d/ro"
    if out=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$exe" --database "$d/ro/new.db" 2>&1); then
      fail "unwritable folder: exited 0: $out"
    fi
    echo "$out" | grep -qF "the folder $d/ro is not writable" || fail "unwritable folder: $out"
    echo "unwritable folder: refused"
  else
    echo "unwritable folder: skipped (no setpriv)"
  fi
else
  chmod 555 "$d/ro"
  refused "unwritable folder" "the folder $d/ro is not writable" --database "$d/ro/new.db"
  chmod 755 "$d/ro"
fi

# A database another process holds an exclusive lock on, until told to let go.
# The holder waits out the probes below instead of failing on their reads.
db=$d/locked.db
out=$("$exe" --database "$db" 2>&1) || fail "could not create $db: $out"
mkfifo "$d/release"
(printf '.timeout 10000\nBEGIN EXCLUSIVE;\n'; read -r _ 0<>"$d/release"; printf 'COMMIT;\n') | sqlite3 "$db" &
holder=$!
tries=0
while sqlite3 "$db" 'select count(*) from sqlite_master' >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "the lock holder never took its lock"
  sleep 0.1
done
refused "lock time-out" "Gave up waiting for the lock on database $db after 1 seconds" --database "$db" --lock-timeout 1
echo "$out" | grep -qF "locked by another process: waiting up to 1 seconds" || fail "no waiting message: $out"
# Waits, says so, and goes on once the lock is released.
"$exe" --database "$db" --lock-timeout 60 > "$d/wait.out" 2>&1 &
waiter=$!
tries=0
until grep -qF "locked by another process: waiting up to 60 seconds" "$d/wait.out"; do
  tries=$((tries + 1))
  [ $tries -gt 300 ] && fail "no waiting message: $(cat "$d/wait.out")"
  sleep 0.1
done
echo go 1<>"$d/release"
wait "$waiter" || fail "waiting for the lock failed: $(cat "$d/wait.out")"
grep -q "^Connected" "$d/wait.out" || fail "not connected after the lock went: $(cat "$d/wait.out")"
wait "$holder"
holder=
echo "lock wait: ok"

# Numbers under a locale with a decimal comma.
if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  out=$(LC_ALL=de_DE.UTF-8 "$exe" --database "$db" --sql "select 2.25e0 as d, 1e300 * 10 as big" 2>&1) ||
    fail "German locale: exited $?: $out"
  echo "$out" | grep -q "2\.25" || fail "German locale: 2.25 not printed: $out"
  echo "$out" | grep -q "2,25" && fail "German locale: printed a decimal comma: $out"
  echo "German locale: ok"
elif is_ci; then
  fail "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh makes it)"
else
  echo "German locale: skipped (de_DE.UTF-8 missing; scripts/install-deps.sh makes it)"
fi
echo "database checks: ok"
