#!/bin/sh
# Fuzzes the SQL tokenizer, statement splitter and word stream under
# AddressSanitizer and UndefinedBehaviorSanitizer for a while.
#   scripts/fuzz-tokenizer.sh [seconds]      (default 180)
# With clang (apt-get install clang libclang-rt-14-dev) and a tree that clang
# compiles, libFuzzer drives it; otherwise g++ builds a random-input driver.
# TLY_FUZZ_ENGINE=gcc forces the random driver.
set -eu
cd "$(dirname "$0")/.."
secs="${1:-180}"
engine="${TLY_FUZZ_ENGINE:-auto}"

if [ "$engine" != gcc ] && command -v clang++ >/dev/null 2>&1 &&
   CC=clang CXX=clang++ cmake -S . -B build-fuzz-clang -G Ninja -DTLY_FUZZ=ON -DTLY_SANITIZE=ON -DTLY_TESTS=OFF >/dev/null &&
   ninja -C build-fuzz-clang tlympt_fuzz >build-fuzz-clang/fuzz-build.log 2>&1; then
  corpus="$(mktemp -d)"
  trap 'rm -rf "$corpus"' EXIT
  printf '\003SELECT $$a;b$$; $t$x$t$; c' >"$corpus/pg"
  printf '\001CREATE PROCEDURE p IS x NUMBER; BEGIN IF a THEN b; END IF; END;\r\n/\r\nx' >"$corpus/ora"
  printf '\005BEGIN SELECT CASE WHEN a THEN 1 END; END\r\nGO\r\n' >"$corpus/tsql"
  printf "\\004CREATE PROCEDURE p() BEGIN IF a THEN b; END IF; END; -- c\n/* x */ 'it''s' \"q\"" >"$corpus/my"
  printf '\206BEGIN;\nINSERT INTO t VALUES(1);\nCOMMIT;\n' >"$corpus/file"
  exec build-fuzz-clang/tlympt/tlympt_fuzz -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus"
fi

[ "$engine" = gcc ] || echo "libFuzzer build not available (see build-fuzz-clang/fuzz-build.log); using the random driver" >&2
cmake -S . -B build-fuzz -G Ninja -DTLY_FUZZ=ON -DTLY_SANITIZE=ON -DTLY_TESTS=OFF >/dev/null
ninja -C build-fuzz tlympt_fuzz
exec build-fuzz/tlympt/tlympt_fuzz "$secs"
