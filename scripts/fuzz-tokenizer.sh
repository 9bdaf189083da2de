#!/bin/sh
# Fuzzes the SQL tokenizer, statement splitter and word stream for a while,
# under AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz-tokenizer.sh [seconds]      (default 180)
# With clang and its runtime (apt-get install clang libclang-rt-14-dev)
# libFuzzer drives the target: the libraries it links (qvcom, platform) are
# built with the project's compiler, the script reader and the target with
# clang and coverage. Without clang, or with TLY_FUZZ_ENGINE=gcc, g++ builds a
# random-input driver instead. Leaves the corpus in build-fuzz/corpus.
set -eu
cd "$(dirname "$0")/.."
secs="${1:-180}"
engine="${TLY_FUZZ_ENGINE:-auto}"
out=build-fuzz
mkdir -p "$out/corpus"

if [ "$engine" != gcc ] && command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B "$out/libs" -G Ninja -DTLY_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  ninja -C "$out/libs" qvcom platform
  # shellcheck disable=SC2046
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DTLY_LIBFUZZER -I. \
    $(pkg-config --cflags odbc) tlympt/*.cpp tlympt/fuzz/fuzz_tokenizer.cpp \
    "$out/libs/qvcom/libqvcom.a" "$out/libs/platform/libplatform.a" $(pkg-config --libs odbc) -lpthread \
    -o "$out/tlympt_libfuzzer"
  c="$out/corpus"
  printf '\003SELECT $$a;b$$; $t$x$t$; c' >"$c/seed-pg"
  printf '\001CREATE PROCEDURE p IS x NUMBER; BEGIN IF a THEN b; END IF; END;\r\n/\r\nx' >"$c/seed-ora"
  printf '\005BEGIN SELECT CASE WHEN a THEN 1 END; END\r\nGO\r\n' >"$c/seed-tsql"
  printf "\\004CREATE PROCEDURE p() BEGIN IF a THEN b; END IF; END; -- c\n/* x */ 'it''s' \"q\"" >"$c/seed-my"
  printf '\206BEGIN;\nINSERT INTO t VALUES(1);\nCOMMIT;\n' >"$c/seed-file"
  exec "$out/tlympt_libfuzzer" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$c"
fi

cmake -S . -B "$out/gcc" -G Ninja -DTLY_FUZZ=ON -DTLY_SANITIZE=ON -DTLY_TESTS=OFF >/dev/null
ninja -C "$out/gcc" tlympt_fuzz
exec "$out/gcc/tlympt/tlympt_fuzz" "$secs"
