# Shared by the shell tests of tlymatch; sourced after $exe is set.
fail() { echo "FAIL: $*"; exit 1; }

# refused NAME TEXT ARGS...: the run fails, says TEXT and never says Connected.
refused() {
  name=$1 text=$2
  shift 2
  if out=$("$exe" "$@" 2>&1); then fail "$name: exited 0: $out"; fi
  echo "$out" | grep -qF -- "$text" || fail "$name: no \"$text\" in: $out"
  echo "$out" | grep -q "^Connected" && fail "$name: said Connected: $out"
  echo "$name: refused"
}
