#!/bin/sh
# The executable's -p: a name that cannot be a profile stops the run, and
# names that look alike never share a repository.
set -u
exe=$1
d=$(mktemp -d /tmp/tly-profile.XXXXXX)
trap 'rm -rf "$d"' EXIT
XDG_DATA_HOME=$d/data
XDG_CONFIG_HOME=$d/config
export XDG_DATA_HOME XDG_CONFIG_HOME
fail() { echo "FAIL: $*"; exit 1; }

tab=$(printf 'a\tb')
for name in ../evil "" a/b .. "$tab"; do
  if out=$("$exe" -p "$name" 2>&1); then fail "profile '$name': exited 0: $out"; fi
  echo "$out" | grep -qF "Invalid profile name '$name'" || fail "profile '$name': no message in: $out"
  echo "$out" | grep -q "^Connected" && fail "profile '$name': said Connected: $out"
done
[ -e "$d/data" ] && fail "a refused profile made a database"

# Two names that once shared a database each get their own (every other
# look-alike is checked by the unit tests of the file names).
seen=
for name in "a b" a_b; do
  out=$("$exe" -p "$name" --sql "select 1 as one" 2>&1) || fail "profile '$name' exited $?: $out"
  file=$(echo "$out" | sed -n 's/^Connected to .*, database //p')
  [ -n "$file" ] || fail "profile '$name': no database named in: $out"
  [ -f "$file" ] || fail "profile '$name': $file is not there"
  case "$seen" in *"|$file|"*) fail "profile '$name' shares $file" ;; esac
  seen="$seen|$file|"
done
[ "$(ls "$d/data/tallymatch" | wc -l)" = 2 ] || fail "not two databases: $(ls "$d/data/tallymatch")"
echo "profile checks: ok"
