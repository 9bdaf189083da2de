#!/bin/sh
# Compiler launcher of the checks that need only the compiler's verdict (every
# header compiles alone): runs the compile command with -fsyntax-only, so the
# front end alone runs, and leaves an empty file where the object would be.
# The command's -MD dependency file is still written, so the build runs a
# check again only when a file it read has changed.
out=
prev=
for a in "$@"; do
  [ "$prev" = -o ] && out=$a
  prev=$a
done
"$@" -fsyntax-only || exit
[ -z "$out" ] || : > "$out"
