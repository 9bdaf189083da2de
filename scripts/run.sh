#!/usr/bin/env bash
# Installs what is missing, builds the program (optimized, no sanitizers) and
# runs it on the embedded SQLite default. Arguments are passed to the program.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build="build-release"

bash scripts/install-deps.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLY_SANITIZE=OFF -DTLY_TESTS=OFF
ninja -C "$build" tlymatch

exec "$build/tlymatch/tlymatch" "$@"
