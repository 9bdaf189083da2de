#!/usr/bin/env bash
# Installs what is missing and builds the program (optimized, no sanitizers).
# With arguments it runs the program with them. Without, it runs the sample:
# two small SQLite databases are made, registered and compared by a batch
# run, the differences reported (the rows of each table, and the schemas:
# each side holds an index the other lacks, and SampleB a column default
# that SampleA does not), the sync script run on the target, and a second
# batch shows that nothing is left to synchronise. Everything the sample
# writes (its own home and profile folders too) goes to sample-run/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build="build-release"

bash scripts/install-deps.sh

# The build's own output goes to a log; the terminal shows one line of
# progress, and the log's end when the build fails.
mkdir -p "$build"
log="$build/build.log"
progress() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    if [[ -t 1 && $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\rbuilding: %s of %s steps ' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
  done
}
targets=(tlymatch)
(( $# == 0 )) && targets+=(tlysample)
: > "$log"
echo "building ${targets[*]} in $build (full log: $log)"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLY_SANITIZE=OFF -DTLY_TESTS=OFF \
         -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
         && ninja -C "$build" "${targets[@]}"; } 2>&1 | progress; then
  [[ -t 1 ]] && printf '\n'
  echo "run: the build failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
[[ -t 1 ]] && printf '\rbuilding: done%*s\n' 20 ''

if (( $# > 0 )); then
  exec "$build/tlymatch/tlymatch" "$@"
fi
exec bash scripts/sample/run-sample.sh "$build/tlymatch" "$root/sample-run"
