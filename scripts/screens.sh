#!/usr/bin/env bash
# Pictures of every window, dialog and control the program has, each in a
# representative state, for a person to look at: screens/<name>-96.png, and
# screens/<name>-192.png for windows that follow the display's scale. The
# list of windows is tlymatch/screens/screenlist.cpp (one line a window).
#
#   scripts/screens.sh [--build DIR] [--program PATH] [--out DIR] [NAME...]
#
# Without --program it builds tlyscreens in DIR (default build/, set up as
# scripts/test.sh sets it up when it does not exist yet). Without a display it
# starts a virtual one. The status is non-zero when a picture could not be
# taken.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
program=""
out="$root/screens"
names=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done

if [[ -z $program ]]; then
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DTLY_SANITIZE=ON -DTLY_TESTS=ON -DTLY_BENCHMARKS=ON
  fi
  ninja -C "$build" tlyscreens
  program="$build/tlymatch/tlyscreens"
fi

# A sanitized build keeps to the test run's settings; the toolkit's own
# lasting allocations are listed in lsan.supp.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export NO_AT_BRIDGE=${NO_AT_BRIDGE:-1}
mkdir -p "$out"

take() {
  GDK_SCALE=1 "$program" "$out" "${names[@]}"
  GDK_SCALE=2 "$program" "$out" "${names[@]}"
}
if [[ -z ${DISPLAY:-} ]]; then
  # Again on a virtual display of its own, for both scales.
  exec xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' \
    bash "$0" --program "$program" --out "$out" "${names[@]}"
fi
take
echo "screens: pictures in $out"
