#!/usr/bin/env bash
# Installs what is missing, builds the program (optimized, no sanitizers) and
# runs it on the embedded SQLite default. Arguments are passed to the program.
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
: > "$log"
echo "building tlymatch in $build (full log: $log)"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLY_SANITIZE=OFF -DTLY_TESTS=OFF \
         && ninja -C "$build" tlymatch; } 2>&1 | progress; then
  [[ -t 1 ]] && printf '\n'
  echo "run: the build failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
[[ -t 1 ]] && printf '\rbuilding: done%*s\n' 20 ''

exec "$build/tlymatch/tlymatch" "$@"
