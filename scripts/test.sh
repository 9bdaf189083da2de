#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test build and runs every test
# with ctest, against SQLite and private PostgreSQL and MariaDB servers (and a
# virtual display) that live only for this run.
#
# Under CI=true a server that fails to start fails the run; otherwise its tests
# are skipped with a message. The exit status is non-zero when any test fails.
set -euo pipefail

run_start=$(date +%s)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build="build"

is_ci() { [[ ${CI:-} =~ ^([Tt][Rr][Uu][Ee]|1|[Yy][Ee][Ss])$ ]]; }

bash scripts/install-deps.sh

# Set before the build too: ctest learns the test names by running the test
# binaries. Leaks that belong to third-party drivers and toolkits are listed
# in lsan.supp; the project's own never are.
#
# Two of the address sanitizer's settings spare the kernel work. The shadow
# of memory that becomes addressable again is cleared by writing it
# (clear_shadow_mmap_threshold) rather than handed back to the system, to be
# faulted in afresh on the next poisoning of the same block; that checks
# nothing less (the row heaps keep their large freed blocks poisoned,
# platform/bigblocks.h). Each thread's stack of frames kept for the detection
# of stack use after return is 128 KiB a frame size (max_uar_stack_size_log=17)
# instead of 1 MiB, which a thread's calls walk through and fault in page by
# page. A returned frame stays poisoned until the other frames of its size
# were taken in turn (2,048 of the smallest, 64 bytes; 2 of the largest,
# 64 KiB); a call nested deeper than its size's frames runs on the thread's
# own stack, unchecked for that.
#
# The sanitizers name no frame themselves (symbolize=0): every window test's
# process ends with fontconfig's blocks, which LeakSanitizer finds and
# lsan.supp suppresses by the library's name, and to match a leak's first
# frame (the allocator, in the test program) against the suppressions it
# started llvm-symbolizer on the whole test program, 0.2 processor-seconds
# for each process. A library's name is matched without it. The tests'
# output goes through scripts/symbolize.py, which names the frames of any
# report it carries.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:clear_shadow_mmap_threshold=1073741824:max_uar_stack_size_log=17:symbolize=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests of windows need no accessibility bus; GTK's bridge to it only leaks.
export NO_AT_BRIDGE=1

# The servers start while the build runs. Their data lives in memory when the
# machine has a tmpfs at /dev/shm (throw-away data gains nothing from a disk),
# else under /tmp; not under $TMPDIR: the postgres user must be able to reach it.
shm=/tmp
if [[ -d /dev/shm && -w /dev/shm ]] && [[ $(df -Pk /dev/shm | awk 'NR==2 {print $4}') -gt 2000000 ]]; then
  shm=/dev/shm
fi
servers=$(mktemp -d "$shm/tly-servers.XXXXXX")
server_pid=""
check_pid=""
# shellcheck disable=SC2317  # called by the trap
stop_servers() {
  [[ -n $check_pid ]] && kill "$check_pid" 2>/dev/null && wait "$check_pid" 2>/dev/null
  [[ -n $server_pid ]] && wait "$server_pid" 2>/dev/null
  bash scripts/servers.sh stop "$servers" >/dev/null 2>&1 || true
  rm -f "$servers.log"
}
trap stop_servers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
bash scripts/servers.sh start "$servers" > "$servers.log" 2>&1 &
server_pid=$!

# The check that every library header compiles alone needs the compiler's
# front end only, and so does the one that every library source compiles
# alone, outside the batch it is built in (sources_alone, one unit each). It runs in a build folder of its own (no instrumentation,
# no debug information, nothing linked), at the lowest priority, beside the
# sanitized build and the tests: they leave processors idle while they link
# or wait on a server. The folder keeps each unit's dependency file, so a
# header is checked again only when a file it read has changed. Its units
# start from precompiled headers wherever that changes nothing their own code
# sees (cmake/tly_header_plan.py).
#
# Clang checks each header alone: it takes a little over half of GCC's
# processor time for the same units (314 processor-seconds instead of 585).
# GCC, the release compiler, then reads every header once more, all of a
# folder's in one unit (headers_read, about 40 processor-seconds), so both
# compilers still read every header of every run. On two processors the
# whole run is bound by processor time, and GCC's check of each header alone
# was about a fifth of it.
headers_build="build-headers"
headers_gcc_build="build-headers-gcc"
# A batch of sources takes up to about 1.3 GB to compile with the sanitizers:
# one compiler per processor (ninja's default runs two more, which gains
# nothing on work that keeps the processors busy), so that a small machine
# keeps its memory for the header check and the servers beside it.
build_jobs=$(nproc)
mkdir -p "$headers_build" "$headers_gcc_build"
# Its folder is configured beside the sanitized build's configuration (each
# mostly one process, its plan of precompiled headers a few seconds).
(
  nice -n 19 cmake -S . -B "$headers_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DTLY_TESTS=ON -DTLY_WERROR=ON -DTLY_HEADERS_ALONE_PCH=ON > "$headers_build/configure.log" 2>&1 || {
    cat "$headers_build/configure.log"; echo "test: the header check's folder could not be configured"; exit 1; }
  nice -n 19 ninja -C "$headers_build" -j"$build_jobs" headers_alone sources_alone > "$headers_build/headers_alone.log" 2>&1 || {
    cat "$headers_build/headers_alone.log"; exit 1; }
  nice -n 19 cmake -S . -B "$headers_gcc_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DTLY_TESTS=ON -DTLY_WERROR=ON > "$headers_gcc_build/configure.log" 2>&1 || {
    cat "$headers_gcc_build/configure.log"; exit 1; }
  nice -n 19 ninja -C "$headers_gcc_build" -j"$build_jobs" headers_read > "$headers_gcc_build/headers_read.log" 2>&1 || {
    cat "$headers_gcc_build/headers_read.log"; exit 1; }
) > "$headers_build/check.log" 2>&1 &
check_pid=$!

# The benchmarks are compiled too (ctest does not run them), so they cannot rot
# unseen. -g1 keeps file names and lines in the sanitizers' reports and spares
# the build the debug information of every local variable. A new warning
# fails the run.
#
# The sanitized build is compiled by Clang: unoptimized, with the sanitizers'
# instrumentation, it takes a little over half of GCC's processor time for
# the same sources (a test batch 31 s instead of 73; the whole build 780
# processor-seconds instead of 1,445), and its sanitizers see more (pointer
# arithmetic on a null pointer, a local used after its scope). The release
# build (scripts/run.sh) stays with GCC, and so does the header check above,
# so both compilers read every header of every run.
#
# The sanitized build goes through the compiler cache when ccache is there
# (scripts/install-deps.sh installs it; TLY_CCACHE=0 builds without it). The
# cache is ccache's own, in the user's cache folder (~/.cache/ccache), so that
# a fresh clone builds from it what an earlier run on the machine built: the
# paths under the clone are hashed relative to it, and __FILE__ names a source
# by its path in the tree (CMakeLists.txt), wherever the clone lies. The
# objects' debug information then names the sources where the clone that
# first built them lay.
launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
ccache_log=""
ccache_dir=""
if [[ ${TLY_CCACHE:-1} != 0 ]] && command -v ccache >/dev/null; then
  ccache_dir=$(ccache -k cache_dir 2>/dev/null) || ccache_dir=""
  # A cache folder that cannot be written would fail every compile.
  if [[ -z $ccache_dir ]] || ! mkdir -p "$ccache_dir" 2>/dev/null || [[ ! -w $ccache_dir ]]; then
    echo "test: the compiler cache's folder (${ccache_dir:-none}) cannot be written; building without it" >&2
    ccache_dir=""
  fi
fi
if [[ -n $ccache_dir ]]; then
  ccache_log="$root/$build/ccache-stats.log"
  mkdir -p "$build" && rm -f "$ccache_log"
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_STATSLOG="$ccache_log"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" \
  -DTLY_SANITIZE=ON -DTLY_TESTS=ON -DTLY_BENCHMARKS=ON -DTLY_WERROR=ON -DTLY_HEADERS_ALONE=OFF
build_start=$(date +%s)
ninja -C "$build" -j"$build_jobs"
build_seconds=$(( $(date +%s) - build_start ))
if [[ -n $ccache_log && -f $ccache_log ]]; then
  # This build's own count (the cache may serve other builds at the same time).
  ccache --show-log-stats 2>/dev/null |
    awk '$1 == "Hits:" { print "test: the compiler cache gave " $2 " of the build'"'"'s " $4 " compiles" }' || true
fi

servers_ok=1
wait "$server_pid" || servers_ok=0
server_pid=""
cat "$servers.log"
rm -f "$servers.log"
# shellcheck disable=SC1091
source "$servers/env"
if [[ $servers_ok -ne 1 ]]; then
  if is_ci; then
    echo "test: a server failed to start (see above); with CI=true the run fails" >&2
  else
    echo "test: a server failed to start (see above); the tests that need it are skipped" >&2
  fi
fi

rc=0
# Each shard leaves its tests' times here; scripts/test-times.py reads them.
rm -rf "$build/test-results"
# Many tests wait on a server, on a window or on a program they started
# rather than on the processor: run twice as many processes as there are
# cores and a few more (on two cores, eight processes ran every test in 12.6
# minutes, each within its time-outs, with the processors busy all along).
jobs=$(( 2 * $(nproc) + 4 ))
ctest --test-dir "$build" -j"$jobs" --output-on-failure 2>&1 | python3 -u scripts/symbolize.py || rc=$?
# A test may skip itself only for a product (testsupport/skip.h): any other
# skip hid a test that should have run.
python3 scripts/test-skips.py "$build" || rc=1
if [[ $rc -eq 0 && $servers_ok -ne 1 ]] && is_ci; then
  rc=1
fi

check_rc=0
wait "$check_pid" || check_rc=$?
check_pid=""
if [[ $check_rc -ne 0 ]]; then
  cat "$headers_build/check.log"
  echo "test: a library header or source does not compile alone, or a header not with both compilers (see above)" >&2
  rc=1
else
  echo "test: every library header and source compiles alone, and every header with both compilers"
fi
# Where this run's time went, so that a growth is seen where it starts.
python3 scripts/test-times.py --slowest "$build" 10 || true
run_seconds=$(( $(date +%s) - run_start ))
echo "test: the build took ${build_seconds} s of the run's ${run_seconds} s" \
  "($(( 100 * build_seconds / (run_seconds > 0 ? run_seconds : 1) )) %)"
exit $rc
