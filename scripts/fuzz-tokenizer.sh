#!/bin/sh
# Fuzzes the SQL tokenizer, statement splitter and word stream for a while,
# under AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz-tokenizer.sh [seconds]      (default 180)
# With clang and its runtime (apt-get install clang libclang-rt-14-dev) the
# whole tree is built with clang and coverage, and libFuzzer drives the
# target. Without clang, or with TLY_FUZZ_ENGINE=gcc, g++ builds the target's
# random-input driver instead. Leaves the corpus in build-fuzz/corpus.
set -eu
cd "$(dirname "$0")/.."
secs="${1:-180}"
engine="${TLY_FUZZ_ENGINE:-auto}"
out=build-fuzz
mkdir -p "$out/corpus"

if [ "$engine" != gcc ] && command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B "$out/clang" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DTLY_SANITIZE=ON -DTLY_TESTS=OFF \
    -DTLY_FUZZ=ON -DTLY_LIBFUZZER=ON >/dev/null
  ninja -C "$out/clang" tlympt_fuzz
  c="$out/corpus"
  printf '\003SELECT $$a;b$$; $t$x$t$; c' >"$c/seed-pg"
  printf '\001CREATE PROCEDURE p IS x NUMBER; BEGIN IF a THEN b; END IF; END;\r\n/\r\nx' >"$c/seed-ora"
  printf '\005BEGIN SELECT CASE WHEN a THEN 1 END; END\r\nGO\r\n' >"$c/seed-tsql"
  printf "\\004CREATE PROCEDURE p() BEGIN IF a THEN b; END IF; END; -- c\n/* x */ 'it''s' \"q\"" >"$c/seed-my"
  printf '\206BEGIN;\nINSERT INTO t VALUES(1);\nCOMMIT;\n' >"$c/seed-file"
  # Deep nests: the splitter must read any depth without exhausting the stack.
  { printf '\000'; for i in $(seq 50000); do printf 'BEGIN '; done; printf 'x;'; for i in $(seq 50000); do printf 'END; '; done; } >"$c/seed-deep"
  { printf '\001BEGIN '; for i in $(seq 20000); do printf 'IF a THEN '; done; for i in $(seq 20000); do printf 'END IF; '; done; } >"$c/seed-deep-if"
  exec "$out/clang/tlympt/tlympt_fuzz" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 -max_len=600000 \
    -print_final_stats=1 "$c"
fi

cmake -S . -B "$out/gcc" -G Ninja -DTLY_FUZZ=ON -DTLY_SANITIZE=ON -DTLY_TESTS=OFF >/dev/null
ninja -C "$out/gcc" tlympt_fuzz
exec "$out/gcc/tlympt/tlympt_fuzz" "$secs"
