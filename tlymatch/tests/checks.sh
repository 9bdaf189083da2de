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

# listen_syslog DIR: the event log's datagrams go to the socket DIR/log and
# are appended to DIR/syslog; $listener is the listener's process id.
listen_syslog() {
  TALLYMATCH_SYSLOG_SOCKET=$1/log
  export TALLYMATCH_SYSLOG_SOCKET
  python3 "$(dirname "$0")/syslog_listen.py" "$1/log" "$1/syslog" &
  listener=$!
  for i in $(seq 100); do [ -S "$1/log" ] && [ -e "$1/syslog" ] && break; sleep 0.1; done
  [ -S "$1/log" ] || fail "the syslog listener did not start"
}
