# The helpers of the drives of the real window program (drive.sh, road.sh),
# sourced by each after it sets
#   me    its name: the prefix of its pictures (OUT/me-NN-step.png) and of
#         its messages,
#   prog  the program, and out, the folder of the pictures.
# Then: need_tools TOOL..., need_pg (the test run's PostgreSQL server),
# start_display (Xvfb and a window manager of its own) and new_user (a fresh
# HOME); the steps use begin/done_step, the waits and the readers below.
# A script may define more_cleanup, run at exit before the work folder goes.

is_ci() { [[ ${CI:-} =~ ^([Tt][Rr][Uu][Ee]|1|[Yy][Ee][Ss])$ ]]; }
# Without a tool the drive is skipped (77), under CI=true it fails.
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$me: $tool is not installed (scripts/install-deps.sh installs it)" >&2
      is_ci && exit 1
      exit 77
    fi
  done
}

# The field $2 of the ODBC connection string $1.
conn_field() { tr ';' '\n' <<<"$1" | sed -n "s/^$2=//Ip" | head -1; }
# The PostgreSQL data sources are made on the test run's server
# (scripts/servers.sh), in a database of the drive's own (pg_db).
need_pg() {
  if [[ -z ${TLY_PG_CONN:-} ]]; then
    echo "$me: TLY_PG_CONN is not set (scripts/test.sh starts the servers)" >&2
    is_ci && exit 1
    exit 77
  fi
  pg_host=$(conn_field "$TLY_PG_CONN" Server) pg_port=$(conn_field "$TLY_PG_CONN" Port)
  pg_user=$(conn_field "$TLY_PG_CONN" Uid) pg_pass=$(conn_field "$TLY_PG_CONN" Pwd)
  pg_db="tly_${me}_$$_$RANDOM"
}
# The password goes to psql through its environment, never its arguments.
pg() { PGPASSWORD=$pg_pass psql -X -q -v ON_ERROR_STOP=1 -h "$pg_host" -p "$pg_port" -U "$pg_user" "$@"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tly-$me.XXXXXX")
xvfb="" wm="" app="" pg_made=""
cleanup() {
  local rc=$?
  # A failed drive keeps the program's output beside its pictures.
  if ((rc != 0 && rc != 77)); then
    cp "$work/out.log" "$out/$me-out.log" 2>/dev/null
    cp "$work/err.log" "$out/$me-err.log" 2>/dev/null
  fi
  if [[ -n $app ]] && kill "$app" 2>/dev/null; then
    # It ends on the signal as on Exit; one that does not is told, and ended.
    local i
    for ((i = 0; i < 300; i++)); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then
      echo "$me: the program did not end on SIGTERM" >&2
      kill -9 "$app" 2>/dev/null
    fi
    wait "$app" 2>/dev/null
  fi
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  [[ -n $pg_made ]] && pg -d postgres -c "drop database if exists $pg_db with (force)" >/dev/null 2>&1
  declare -F more_cleanup >/dev/null && more_cleanup
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$me: FAILED at step $step: $*" >&2
  shot "failed"
  # Where a program that stopped answering waits: every thread's stack.
  if [[ -n $app ]] && kill -0 "$app" 2>/dev/null && command -v gdb >/dev/null; then
    timeout 120 gdb -p "$app" -batch -nx -ex "set pagination off" -ex "thread apply all bt" \
      >"$out/$me-stacks.txt" 2>&1 && echo "$me: the program's threads: $out/$me-stacks.txt" >&2
  fi
  echo "---- program output" >&2
  cat "$work/out.log" >&2
  echo "---- program errors" >&2
  cat "$work/err.log" >&2
  exit 1
}

# A display of our own: Xvfb picks a free number and says which.
start_display() {
  exec {xfd}< <(exec Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp </dev/null 2>"$work/xvfb.log")
  xvfb=$!
  local num=""
  read -r -t 60 -u "$xfd" num
  [[ $num =~ ^[0-9]+$ ]] || { cat "$work/xvfb.log" >&2; echo "$me: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$num"
  unset XAUTHORITY
  openbox >/dev/null 2>&1 &
  wm=$!
  # The window manager has taken the display once it names itself there.
  local i
  command -v xprop >/dev/null || { sleep 1; return 0; }
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
}

# A new user: nothing of the real user's is read or written.
new_user() {
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  # The driver manager finds the user's file through the password database,
  # not HOME: it is named.
  export ODBCINI="$HOME/.odbc.ini"
  export NO_AT_BRIDGE=1
  # A GTK critical message aborts the program, as in the window tests
  # (cmake/tly_gui_run.sh), unless the caller sets G_DEBUG itself.
  export G_DEBUG=${G_DEBUG-fatal-criticals}
  mkdir -p "$HOME"
  repo="$XDG_DATA_HOME/tallymatch/tallymatch.db"
  profile="$XDG_CONFIG_HOME/tallymatch/Tallymatch.ini"
}

step=0
name=start
shot() {
  local file
  file=$(printf '%s/%s-%02d-%s.png' "$out" "$me" "$step" "$1")
  import -window root "$file" 2>/dev/null
  last="$file"
}
# A new step: its picture is taken when it is done.
begin() { step=$((step + 1)); name=$1; }
done_step() { shot "$name"; check_output; }

# Nothing the program must never print.
check_output() {
  if ! kill -0 "$app" 2>/dev/null; then
    wait "$app"
    fail "the program ended (status $?)"
  fi
  if grep -Eq "Toolkit assertion|AddressSanitizer|runtime error:|pure virtual|LeakSanitizer" "$work/err.log"; then
    fail "the program reported a fault"
  fi
  check_errors
}

# Every error the Messages pane counts is also written to the program's
# error output, each text once (a repeat is counted, and told at exit): an
# error no step provoked fails the drive. A step that provokes one adds its
# text to the allowed ones.
allowed_errors='^$'
unexpected_errors() { grep -E '^Error: ' "$work/err.log" 2>/dev/null | grep -Ev "$allowed_errors"; }
check_errors() {
  local errors
  errors=$(unexpected_errors)
  [[ -z $errors ]] || fail "the Messages pane counts errors no step provoked: $errors"
}

# Waits up to $2 seconds (30: a loaded machine is slow) for a visible window
# whose title matches $1.
wait_window() {
  local i
  for ((i = 0; i < ${2:-30} * 10; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# Gone only when two searches a moment apart both find nothing: one search
# can miss a window that is still there (see window below).
wait_no_window() {
  local i missed=0
  for ((i = 0; i < ${2:-30} * 10; i++)); do
    if xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then
      missed=0
    else
      ((++missed >= 2)) && return 0
    fi
    sleep 0.1
  done
  return 1
}
wait_output() {
  local i
  for ((i = 0; i < ${2:-30} * 10; i++)); do
    grep -q "$1" "$work/out.log" && return 0
    sleep 0.1
  done
  return 1
}
main_window() { window '^Tallymatch$'; }
focus_main() { xdotool windowactivate --sync "$(main_window)" 2>/dev/null; sleep 0.3; }
# The keyboard to the tree, as a click on its empty part below the items
# gives it (the selection stays).
focus_tree() {
  local w wx wy wh
  focus_main
  # Without the main window (the program ended) the drive says so and keeps
  # the program's output.
  w=$(main_window) || fail "no main window"
  eval "$(xdotool getwindowgeometry --shell "$w" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p; s/^HEIGHT=/wh=/p')"
  xdotool mousemove "$((wx + 40))" "$((wy + wh - 80))" click 1
  sleep 0.3
}
# The context menu of My Comparisons, the tree's last item, opened from the
# keyboard (the tree takes the keyboard first).
my_comparisons_menu() {
  focus_tree
  xdotool key End
  sleep 0.3
  [[ $(copy_with ctrl+c) == "My Comparisons" ]] || fail "My Comparisons is not the last item"
  xdotool key Menu
  sleep 0.6
}
# How many pixels differ between two pictures.
changed() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# A popup (menu) shows: the screen differs from the picture before it.
expect_popup() {
  local before=$1 after="$work/after.png" n i
  for ((i = 0; i < 20; i++)); do
    sleep 0.6
    import -window root "$after" 2>/dev/null
    n=$(changed "$before" "$after")
    [[ $n =~ ^[0-9]+$ && $n -gt 500 ]] && return 0
  done
  fail "$2 did not open (changed pixels: $n)"
}
# Where the tree's selected item is: the centre of the selection colour in
# the tree's part of the main window (its left, below the toolbar).
selected_item() {
  import -window root "$work/sel.png" 2>/dev/null
  local wx wy geo
  eval "$(xdotool getwindowgeometry --shell "$(main_window)" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p')"
  geo=$(convert-im6.q16 "$work/sel.png" -crop "360x600+$wx+$((wy + 60))" +repage -fuzz 3% -fill black \
        +opaque "srgb(53,132,228)" -trim info:- 2>/dev/null | awk '{print $3" "$4}')
  local size=${geo%% *} off=${geo#* }
  local w=${size%x*} h=${size#*x}
  off=${off#*+}
  local x=${off%+*} y=${off#*+}
  [[ $w =~ ^[0-9]+$ && $w -lt 300 && $h -lt 60 ]] || return 1
  echo "$((wx + x + w / 2)) $((wy + 60 + y + h / 2))"
}

# Waits up to $1 seconds for a command to succeed.
wait_until() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# A search can come back empty while another window is being destroyed
# under it (its properties vanish mid-walk): it is asked again.
window() {
  local i w
  for ((i = 0; i < 20; i++)); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [[ -n $w ]] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
# Brings the window titled $1 to the front, with the keyboard focus.
activate() {
  local w
  wait_window "$1" || fail "no window '$1'"
  w=$(window "$1")
  [[ -n $w ]] || fail "no window '$1'"
  xdotool windowactivate --sync "$w" 2>/dev/null
  sleep 0.3
}
# The text of the clipboard, and of what is copied to it with $@ (keys).
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
copy_with() {
  # xclip stays to serve what it was given: it keeps no pipe of ours open.
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  xdotool key "$@"
  sleep 0.4
  clipboard
}
# The name of the tree's selected item, copied; copying waits while the
# item's comparison still opens.
copy_selected() {
  local i text=""
  for ((i = 0; i < 30; i++)); do
    text=$(copy_with ctrl+c)
    [[ -n $text ]] && break
    sleep 0.6
  done
  printf '%s' "$text"
}
# Moves down from the selected item $1, just expanded, to its first item
# once its items are listed (they are read by a worker): the name must
# match the pattern $2. Until then the move lands on the next item, and
# goes back up to $1, past the items listed meanwhile.
down_to_first() {
  local i j text=""
  for ((i = 0; i < 120; i++)); do
    # A window that came and went may have taken the keyboard.
    ((i % 10 == 9)) && focus_tree
    text=$(copy_with Down ctrl+c)
    # shellcheck disable=SC2053  # the name is a pattern
    [[ $text == $2 ]] && return 0
    if [[ -n $text && $text != "$1" ]]; then
      for ((j = 0; j < 10; j++)); do
        [[ $(copy_with Up ctrl+c) == "$1" ]] && break
      done
    fi
    sleep 1
  done
  echo "$me: under '$1' the first item is '$text', not $2" >&2
  return 1
}
# Expands the selected item $1 (Right; on an item already expanded it moves
# to the first one under it) and moves to its first item, which must match
# $2.
expand_to_first() {
  local text
  xdotool key Right
  sleep 0.5
  text=$(copy_with ctrl+c)
  # shellcheck disable=SC2053  # the name is a pattern
  [[ $text == $2 ]] && return 0
  down_to_first "$@"
}
# The text a message box shows: its label takes the focus and is copied.
box_text() {
  activate "$1"
  copy_with shift+Tab ctrl+a ctrl+c
}
repo_sql() { sqlite3 -cmd ".timeout 5000" "$repo" "$1" 2>/dev/null; }
repo_is() { [[ $(repo_sql "$1") == "$2" ]]; }
# The lines of a data source of the user's odbc.ini.
dsn_lines() { awk -v s="[$1]" '$0 == s { on = 1; next } /^\[/ { on = 0 } on && NF' "$ODBCINI" 2>/dev/null; }
dsn_has() { dsn_lines "$1" | grep -qxF "$2"; }
profile_has() { grep -qxF "$1" "$profile" 2>/dev/null; }
connects() { grep -c "^Successfully connected to $1\$" "$work/out.log"; }
more_connects() { (($(connects "$1") > $2)); }
# Chooses driver $1 in the DSN editor's focused drop-down: the keys move
# through the driver manager's list in its order.
pick_driver() {
  local n i
  n=$(odbcinst -q -d | tr -d '[]' | grep -nxF "$1" | cut -d: -f1)
  [[ -n $n ]] || fail "the driver $1 is not installed"
  xdotool key Home
  for ((i = 1; i < n; i++)); do xdotool key Down; done
  sleep 0.3
}
# Makes data source $1 in the program's own DSN editor, opened by "ODBC
# Admin..." of the focused "New Data Source": name, driver $2, and the
# driver's fields typed in turn ($3...).
make_dsn() {
  local dsn=$1 driver=$2
  shift 2
  activate '^New Data Source$'
  xdotool key ctrl+F12
  wait_window '^New ODBC Data Source$' || fail "ODBC Admin... opened no DSN editor"
  activate '^New ODBC Data Source$'
  xdotool type --delay 20 "$dsn"
  xdotool key Tab Tab
  pick_driver "$driver"
  local field
  for field in "$@"; do
    xdotool key Tab ctrl+a
    xdotool type --delay 10 "$field"
  done
  shot "$name-typed"
  xdotool key Return
  wait_no_window '^New ODBC Data Source$' || fail "the DSN editor stayed open after OK"
  wait_until 30 dsn_has "$dsn" "Driver=$driver" || fail "odbc.ini has no $dsn of $driver"
}

# Exit (Ctrl+Shift+F4): the program ends with 0, with no fault reported and
# no error no step provoked.
exit_program() {
  focus_main
  xdotool key ctrl+shift+F4
  local i status
  for ((i = 0; i < 300; i++)); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end on Exit"
  wait "$app"
  status=$?
  app=""
  [[ $status -eq 0 ]] || { echo "$me: exit status $status" >&2; cat "$work/err.log" >&2; exit 1; }
  grep -Eq "Toolkit assertion|AddressSanitizer|runtime error:|LeakSanitizer" "$work/err.log" &&
    { cat "$work/err.log" >&2; exit 1; }
  [[ -z $(unexpected_errors) ]] || { cat "$work/err.log" >&2; echo "$me: errors no step provoked" >&2; exit 1; }
}
# The clipboard's text once something is copied to it (it was emptied
# before), without carriage returns.
copied() {
  local i
  for ((i = 0; i < 30; i++)); do
    [[ -n $(clipboard) ]] && break
    sleep 0.2
  done
  clipboard | tr -d '\r'
}
