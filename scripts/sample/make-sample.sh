#!/usr/bin/env bash
# Makes the sample's two SQLite databases afresh in the folder given
# (sample-a.db and sample-b.db), so that every run starts from the same data.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=${1:?usage: make-sample.sh FOLDER}
mkdir -p "$dir"
for side in a b; do
  db="$dir/sample-$side.db"
  rm -f "$db" "$db-journal" "$db-wal" "$db-shm"
  # SampleB's schema differs: see sample-b-schema.sed.
  if [[ $side == b ]]; then
    sed -f "$here/sample-b-schema.sed" "$here/sample-schema.sql" | cat - "$here/sample-$side.sql" | sqlite3 -bail "$db"
  else
    cat "$here/sample-schema.sql" "$here/sample-$side.sql" | sqlite3 -bail "$db"
  fi
done
echo "sample databases: $dir/sample-a.db $dir/sample-b.db"
