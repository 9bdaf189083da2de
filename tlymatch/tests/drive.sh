#!/usr/bin/env bash
# Drives the real window program as a person does: `tlymatch --window` with a
# fresh HOME, on a virtual display of its own with a window manager, and only
# real input (xdotool keys and clicks). A picture is saved after every step
# (OUT/drive-NN-step.png), and after each step the program's output, its
# windows and its repository are checked.
#
#   drive.sh TLYMATCH OUT
#
# Fails on a crash, a sanitizer report, a toolkit assertion, a question that
# is never shown or a step that does not take. Without the tools (Xvfb,
# openbox, xdotool, ImageMagick) it is skipped (77), under CI=true it fails.
set -uo pipefail

prog=$1
out=$2
mkdir -p "$out"
rm -f "$out"/drive-*.png

is_ci() { [[ ${CI:-} =~ ^([Tt][Rr][Uu][Ee]|1|[Yy][Ee][Ss])$ ]]; }
for tool in Xvfb openbox xdotool import compare sqlite3; do
  if ! command -v "$tool" >/dev/null; then
    echo "drive: $tool is not installed (scripts/install-deps.sh installs it)" >&2
    is_ci && exit 1
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tly-drive.XXXXXX")
xvfb="" wm="" app=""
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "drive: FAILED at step $step: $*" >&2
  shot "failed"
  echo "---- program output" >&2
  cat "$work/out.log" >&2
  echo "---- program errors" >&2
  cat "$work/err.log" >&2
  exit 1
}

# A display of our own: Xvfb picks a free number and says which.
exec {xfd}< <(exec Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp </dev/null 2>"$work/xvfb.log")
xvfb=$!
num=""
read -r -t 60 -u "$xfd" num
[[ $num =~ ^[0-9]+$ ]] || { cat "$work/xvfb.log" >&2; echo "drive: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$num"
unset XAUTHORITY
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# A new user: nothing of the real user's is read or written.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
# The driver manager finds the user's file through the password database,
# not HOME: it is named.
export ODBCINI="$HOME/.odbc.ini"
export NO_AT_BRIDGE=1
mkdir -p "$HOME"
for side in a b; do
  sqlite3 "$work/$side.db" "create table customer (id integer primary key, name varchar(20));
    create table invoice (id integer primary key, total numeric(10,2));
    insert into customer values (1, 'Ann'), (2, '$side');" || exit 1
done
printf '[DriveA]\nDriver=SQLite3\nDatabase=%s\n\n[DriveB]\nDriver=SQLite3\nDatabase=%s\n' \
  "$work/a.db" "$work/b.db" > "$ODBCINI"
repo="$XDG_DATA_HOME/tallymatch/tallymatch.db"
profile="$XDG_CONFIG_HOME/tallymatch/Tallymatch.ini"

step=0
name=start
shot() {
  local file
  file=$(printf '%s/drive-%02d-%s.png' "$out" "$step" "$1")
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
}

# Waits up to $2 seconds (10) for a visible window whose title matches $1.
wait_window() {
  local i
  for ((i = 0; i < ${2:-10} * 10; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
wait_no_window() {
  local i
  for ((i = 0; i < ${2:-10} * 10; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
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
main_window() { xdotool search --onlyvisible --name '^Tallymatch$' | head -1; }
focus_main() { xdotool windowactivate --sync "$(main_window)" 2>/dev/null; sleep 0.3; }
# How many pixels differ between two pictures.
changed() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# A popup (menu) shows: the screen differs from the picture before it.
expect_popup() {
  local before=$1 after
  sleep 0.6
  after="$work/after.png"
  import -window root "$after" 2>/dev/null
  local n
  n=$(changed "$before" "$after")
  [[ $n =~ ^[0-9]+$ && $n -gt 500 ]] || fail "$2 did not open (changed pixels: $n)"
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

# 1. The first start: the window shows and the repository is made.
begin start
"$prog" --window >"$work/out.log" 2>"$work/err.log" &
app=$!
wait_window '^Tallymatch$' 60 || fail "no main window"
wait_output "Ready" 120 || fail "the workspace did not open"
[[ -s $repo ]] || fail "no repository at $repo"
done_step

# 2. Every menu of the menu bar opens from the keyboard.
for key in f e v a t w h; do
  begin "menu-$key"
  focus_main
  import -window root "$work/before.png" 2>/dev/null
  xdotool key "alt+$key"
  expect_popup "$work/before.png" "menu alt+$key"
  done_step
  xdotool key Escape Escape
  sleep 0.3
done

# 3. The tree's context menu: on a right click, and on the menu key.
begin context-click
focus_main
pos=$(selected_item) || fail "no selected item in the tree"
read -r x y <<<"$pos"
import -window root "$work/before.png" 2>/dev/null
xdotool mousemove "$x" "$y" click 3
expect_popup "$work/before.png" "the context menu on a right click"
done_step
xdotool key Escape
sleep 0.3
begin context-key
xdotool mousemove "$x" "$y" click 1
sleep 0.3
import -window root "$work/before.png" 2>/dev/null
xdotool key Menu
expect_popup "$work/before.png" "the context menu on the menu key"
done_step
xdotool key Escape
sleep 0.3

# 4. Renaming the workspace from its menu's key: the name is stored.
begin rename
focus_main
xdotool mousemove "$x" "$y" click 1
sleep 0.3
xdotool key F2
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 30 "Drive Space"
xdotool key Return
for ((i = 0; i < 50; i++)); do
  grep -qx 'Name=str:Drive Space' "$profile" 2>/dev/null && break
  sleep 0.2
done
((i < 50)) || fail "the new name of the workspace was not stored"
# The tree shows it.
sleep 0.3
done_step

# 5. A question is shown and answered: a data source without its DSN.
begin question
focus_main
xdotool key ctrl+shift+n
wait_window '^New DBMS Comparison$' || fail "File > New DBMS Comparison opened nothing"
xdotool key ctrl+n
wait_window '^New Data Source$' || fail "New... opened no data-source dialog"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^New Data Source$' | head -1)"
xdotool key Return
wait_window '^Data Source$' || fail "the question about the missing DSN was not shown"
done_step
xdotool key Return
wait_no_window '^Data Source$' || fail "the question stayed after its answer"
xdotool key Escape
wait_no_window '^New Data Source$' || fail "the data-source dialog stayed open"
xdotool key Escape
wait_no_window '^New DBMS Comparison$' || fail "the new-comparison dialog stayed open"

# 6. Options opens, and closes again.
begin options
focus_main
xdotool key alt+t
sleep 0.4
xdotool key o
wait_window 'Options' || fail "Tools > Options opened nothing"
done_step
xdotool key Escape
wait_no_window 'Options' || fail "Options stayed open"

# 7. Exit, and a second start finds everything kept.
begin exit
focus_main
xdotool key ctrl+shift+F4
for ((i = 0; i < 300; i++)); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end on Exit"
wait "$app"
status=$?
app=""
[[ $status -eq 0 ]] || { app=""; echo "drive: exit status $status" >&2; cat "$work/err.log" >&2; exit 1; }
grep -Eq "Toolkit assertion|AddressSanitizer|runtime error:|LeakSanitizer" "$work/err.log" &&
  { cat "$work/err.log" >&2; exit 1; }

begin restart
"$prog" --window >"$work/out.log" 2>"$work/err.log" &
app=$!
wait_window '^Tallymatch$' 60 || fail "no main window on the second start"
wait_output "Ready" 120 || fail "the workspace did not open on the second start"
grep -qx 'Name=str:Drive Space' "$profile" || fail "the renamed workspace was not kept"
xdotool search --onlyvisible --name '^Tallymatch$' >/dev/null || fail "no window"
done_step
focus_main
xdotool key ctrl+shift+F4
for ((i = 0; i < 300; i++)); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app"
status=$?
app=""
[[ $status -eq 0 ]] || { echo "drive: exit status $status on the second exit" >&2; cat "$work/err.log" >&2; exit 1; }
echo "drive: $step steps passed; pictures in $out"
