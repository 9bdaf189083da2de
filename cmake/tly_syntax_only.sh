#!/bin/sh
# Compiler launcher of the checks that need only the compiler's verdict (every
# header compiles alone): runs the compile command with -fsyntax-only, so the
# front end alone runs, and leaves an empty file where the object would be.
# The command's -MD dependency file is still written, so the build runs a
# check again only when a file it read has changed. A precompiled header the
# units start from (-x c++-header) is made as it is asked for.
# Warnings fail the check, so a precompiled header must not be marked as a
# system header (which silences the warnings of every header in it).
out=
prev=
pch=
for a in "$@"; do
  if [ "$prev" = -include ] && grep -q system_header "$a" 2>/dev/null; then
    echo "tly_syntax_only: $a is marked as a system header; its headers' warnings would go unseen" >&2
    exit 1
  fi
  [ "$prev" = -x ] && [ "$a" = c++-header ] && pch=1
  [ "$prev" = -o ] && out=$a
  prev=$a
done
[ -n "$pch" ] && exec "$@"

"$@" -fsyntax-only || exit
[ -z "$out" ] || : > "$out"
