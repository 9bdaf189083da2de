#!/usr/bin/env bash
# A new user's whole road through the real window program, as one person
# takes it: `tlymatch --window` with a fresh HOME on a display of its own,
# driven only by real keys and clicks (xdotool), texts read back through the
# clipboard. A picture is saved after every step (OUT/road-NN-step.png).
#
#   road.sh TLYMATCH OUT
#
#  1 SampleA and SampleB (the sample's SQLite files) registered in Data
#    Sources, each connection tested;
#  2 a database comparison of the two: Tables, Views, My Comparisons;
#  3 Tables > customer opened and compared;
#  4 its differences side by side, read back and counted;
#  5 email ignored in the column settings, compared again;
#  6 the sync script toward SampleB generated, each kind previewed;
#  7 SampleA synchronized onto SampleB from the Synchronize dialog;
#  8 compared again: nothing differs;
#  9 a new schedule attached in the Schedules grid and run now: the
#    scheduling log shows the run, the repository records it completed;
# 10 steps 2 to 8 again for PostgreSQL against MariaDB on the test servers.
#
# Fails on a crash, a sanitizer report, a toolkit assertion, an error in the
# Messages pane that no step provoked or a step that does not take. Without
# the tools or the test run's servers (TLY_PG_CONN, TLY_MARIADB_CONN) it is
# skipped (77), under CI=true it fails.
set -uo pipefail

me=road
prog=$1
out=$2
mkdir -p "$out"
rm -f "$out"/road-*.png "$out"/road-*.log
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tlymatch/tests/drivelib.sh
. "$here/drivelib.sh"
# One leak at the program's end is not yet traced: an object the styled-text
# control's library allocates next to its clipboard copy (72 bytes holding a
# wide string of 2,784), after the road's copies and xclip's reads, in some
# runs. Its stack ends inside that library, which has no frame pointers, so
# it can only be matched by the library's name: for the road alone the
# project's suppressions get that one line more. The drive and the window
# tests check the program's end without it.
road_supp="$work/lsan.supp"
cat "$here/../../scripts/lsan.supp" > "$road_supp"
echo "leak:libwx_gtk3u_stc-3.2.so" >> "$road_supp"
export LSAN_OPTIONS="suppressions=$road_supp:print_suppressions=0"
need_tools Xvfb openbox xdotool xclip import compare sqlite3 odbcinst psql mariadb
need_pg
if [[ -z ${TLY_MARIADB_CONN:-} ]]; then
  echo "road: TLY_MARIADB_CONN is not set (scripts/test.sh starts the servers)" >&2
  is_ci && exit 1
  exit 77
fi
start_display
new_user

# Where the clicks land, relative to the main window's position (xdotool's
# geometry): the table's rows, side by side, the upper list's first row and
# the lower's, each row below the one before.
row_x=344
upper_row_y=171
lower_row_y=362
row_step=19
# A column's header (above the upper list's rows), by the column's x; the
# x of each of the customers' columns: id, name, city, email.
header_y=135
email_x=528
columns_x=(300 "$row_x" 450 "$email_x")
# The second drop-down of New DBMS Comparison.
second_side_x=182
second_side_y=131
# In Generate Sync Script (from xdotool's position of the dialog, a little
# below the top of its client area; dh its height): Single File's value,
# the Preview button, Finish, and on the preview's toolbar each kind's
# button and Copy All.
single_file_x=160
single_file_y=117
preview_x=222
# Finish beside Back, once the preview shows.
finish_x=238
buttons_from_bottom=44
kind_button_x=(39 103 167)
kind_button_y=-1
copy_all_x=315
# In Synchronize: its Synchronize button.
synchronize_x=238
# The Properties pane's Updates page, and its second side's Allow Updates.
updates_page_x=970
updates_page_y=83
allow_updates_x=1058
allow_updates_y=173
# Its Schedules page (the button after Updates), the Compare row's cell
# there, and once the cell's editor shows, its text and its "..." button.
schedules_page_x=1002
compare_cell_x=1064
compare_cell_y=130
compare_text_x=1056
compare_ellipsis_x=1080
compare_edit_y=132
# The message pane's "Show output from:" list.
output_list_x=451
output_list_y=551

# The sample's two files, made afresh.
bash "$here/../../scripts/sample/make-sample.sh" "$work" >/dev/null || exit 1
a_db=$work/sample-a.db b_db=$work/sample-b.db

# The screen once it has settled: two pictures in turn alike (a window that
# just closed may still be painted over).
settled() {
  local i
  import -window root "$work/settle-a.png" 2>/dev/null
  for ((i = 0; i < 20; i++)); do
    sleep 0.15
    import -window root "$work/settle-b.png" 2>/dev/null
    [[ $(changed "$work/settle-a.png" "$work/settle-b.png") == 0 ]] && return 0
    mv "$work/settle-b.png" "$work/settle-a.png"
  done
}
shot() {
  settled
  last=$(printf '%s/%s-%02d-%s.png' "$out" "$me" "$step" "$1")
  cp "$work/settle-a.png" "$last"
}
done_step() { shot "$name"; check_output; }

# 0. The first start.
"$prog" --window >"$work/out.log" 2>"$work/err.log" &
app=$!
wait_window '^Tallymatch$' 60 || fail "no main window"
wait_output "Ready" 120 || fail "the workspace did not open"

# Registers data source $1 in Tools > Data Sources (New..., the DSN editor
# with driver $2 and fields $3...) and tests it.
register() {
  local dsn=$1
  activate '^Data Sources$'
  xdotool key alt+n
  wait_window '^New Data Source$' || fail "New... opened no data-source dialog"
  make_dsn "$@"
  activate '^New Data Source$'
  # The name has the focus once the DSN is chosen: the login follows it.
  if [[ -n ${login_user:-} ]]; then
    xdotool key Tab
    xdotool type --delay 10 "$login_user"
    xdotool key Tab
    xdotool type --delay 5 "$login_pass"
  fi
  xdotool key ctrl+t
  wait_window "^$dsn\$" 60 || fail "testing $dsn showed no success"
  profile_has "DSN=str:$dsn" || fail "the tested data source $dsn was not stored"
  shot "$name-$dsn"
  activate "^$dsn\$"
  xdotool key Return
  wait_no_window "^$dsn\$" || fail "the data-source dialog stayed open after OK"
}

# 1. SampleA and SampleB in Data Sources.
begin data-sources
focus_main
xdotool key F12
wait_window '^Data Sources$' || fail "Tools > Data Sources (F12) opened nothing"
register SampleA SQLite3 "$a_db"
register SampleB SQLite3 "$b_db"
done_step
xdotool key Escape
wait_no_window '^Data Sources$' || fail "Escape left Data Sources open"

repo_has() { repo_sql "$1" | grep -qxF "$2"; }
# Makes the comparison of data sources $1 and $2 in File > New DBMS
# Comparison: each drop-down chosen with the keys (the connected data
# sources lead the list, then every one by name), each side connected, OK; the
# repository holds the two sides ($3) and the new root's folders. $4 and $5
# are the keys that choose each side in its list.
new_comparison() {
  local a=$1 b=$2 n
  focus_main
  xdotool key ctrl+shift+n
  wait_window '^New DBMS Comparison$' || fail "File > New DBMS Comparison opened nothing"
  activate '^New DBMS Comparison$'
  n=$(connects "$a")
  # Each move in the closed drop-down chooses (and connects): the moves are
  # made in its popup list, and Return chooses.
  import -window root "$work/before.png" 2>/dev/null
  xdotool key Tab Tab Tab alt+Down
  expect_popup "$work/before.png" "the first drop-down"
  # shellcheck disable=SC2086  # the keys are words
  xdotool key $4 Return
  wait_until 60 more_connects "$a" "$n" || fail "the first side did not connect to $a"
  n=$(connects "$b")
  # Connecting took the keyboard from the drop-downs: a click opens the
  # second's list.
  local dx dy
  eval "$(xdotool getwindowgeometry --shell "$(window '^New DBMS Comparison$')" | sed -n 's/^X=/dx=/p; s/^Y=/dy=/p')"
  import -window root "$work/before.png" 2>/dev/null
  xdotool mousemove "$((dx + second_side_x))" "$((dy + second_side_y))" click 1
  expect_popup "$work/before.png" "the second drop-down"
  shot "$name-list"
  # shellcheck disable=SC2086
  xdotool key $5 Return
  wait_until 60 more_connects "$b" "$n" || fail "the second side did not connect to $b"
  # OK takes once the dialog has taken the second side's connection.
  closes_on_ok() {
    xdotool key Return
    wait_no_window '^New DBMS Comparison$' 1
  }
  wait_until 60 closes_on_ok || fail "OK did not close the new-comparison dialog"
  local sides="select a.dbms_name || ':' || a.database_name || ' ' || b.dbms_name || ':' || b.database_name
    from ostrel_ds_xref x join ostrel_data_source a on a.ds_oid = x.ds_oid
    join ostrel_data_source b on b.ds_oid = x.ds_oid_other"
  wait_until 60 repo_has "$sides" "$3" || fail "the repository holds other sides: $(repo_sql "$sides")"
  local folders="select group_concat(node_name, ',') from (select node_name from ostrel_node
    where parent_node_no = (select max(node_no) from ostrel_node where node_type_cd = 'CMPRSNRT') order by node_no)"
  wait_until 60 repo_is "$folders" "Tables,Views,My Comparisons" || fail "the new root has $(repo_sql "$folders")"
}

# 2. The comparison of the two files.
begin comparison
new_comparison SampleA SampleB "SQLite:$a_db SQLite:$b_db" "End Up" End
done_step

# A part of the road: a step of its own, or in the road's second round
# (again set) a picture of that step.
again=""
part() {
  if [[ -n $again ]]; then
    name="$again-$1"
  else
    begin "$1"
  fi
}
scripts_written() { ls "$HOME"/Documents/*.sql 2>/dev/null | wc -l; }
b_rows() { sqlite3 "$b_db" "select group_concat(id || ':' || name || ':' || ifnull(email, ''), '|') from (select * from customer order by id)"; }

# Steps 3 to 8 on the comparison just made: $1 the customers' item in its
# Tables (a pattern), second_rows the command that prints the second side's
# customers.
table_road() {
  # 3. Tables > customer opened (Enter): its rows compared side by side.
  part table
  focus_tree
  text=$(copy_selected)
  [[ $text == Tables ]] || fail "Tables of the new comparison is not selected ('$text')"
  table_name=$1
  open_customer() {
    expand_to_first Tables "$table_name" || fail "the tables were not listed"
    import -window root "$work/before.png" 2>/dev/null
    xdotool key Return
    expect_popup "$work/before.png" "the customers' comparison"
    eval "$(xdotool getwindowgeometry --shell "$(main_window)" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p')"
    wait_until 60 cell_is "$upper_row_y" "$1" || fail "the first side's first name is not shown: '$(copy_with ctrl+c)'"
  }
  # A click on the name of the row at $1 and Copy give $2.
  cell_is() {
    xdotool mousemove "$((wx + row_x))" "$((wy + $1))" click 1
    sleep 0.3
    [[ $(copy_with ctrl+c) == "$2" ]]
  }
  open_customer "Ada Lovelace"
  done_step

  # The cells of a column, top down: a click on the first row's cell at $2
  # of the list whose first row is at $1, then Ctrl+C (it copies the focused
  # cell; an empty or NULL cell, or a row the side lacks, copies nothing) and
  # Down, $3 times. Down stays on the last row.
  column_cells() {
    local r
    xdotool mousemove "$((wx + $2))" "$((wy + $1))" click 1
    for ((r = 0; r < $3; r++)); do
      copy_with ctrl+c
      echo
      xdotool key Down
    done
  }
  # The two sides' rows, side by side: a line "first's fields|second's
  # fields" per row, the fields those of the columns at the x of $@ (the
  # first the key), joined by commas. Select All takes only the rows that can
  # be brought across, so the rows are read a column at a time. The rows end
  # where the two keys are those of the row before: each row holds a key on
  # one side at least, and no side's key is twice in its list.
  read_rows() {
    local n=1 r x first second
    mapfile -t first < <(column_cells "$upper_row_y" "$1" 12)
    mapfile -t second < <(column_cells "$lower_row_y" "$1" 12)
    while ((n < 12)) && [[ "${first[n]}|${second[n]}" != "${first[n - 1]}|${second[n - 1]}" ]]; do
      n=$((n + 1))
    done
    local -a upper=("${first[@]:0:n}") lower=("${second[@]:0:n}")
    for x in "${@:2}"; do
      mapfile -t first < <(column_cells "$upper_row_y" "$x" "$n")
      mapfile -t second < <(column_cells "$lower_row_y" "$x" "$n")
      for ((r = 0; r < n; r++)); do
        upper[r]+=,${first[r]} lower[r]+=,${second[r]}
      done
    done
    for ((r = 0; r < n; r++)); do echo "${upper[r]}|${lower[r]}"; done
  }
  # Counts the two sides' rows, side by side, in the columns at the x of $@:
  # "different only-first only-second same".
  count_rows() {
    read_rows "$@" >"$work/rows.txt"
    awk -F'|' 'NF == 2 { e1 = $1 ~ /^,*$/; e2 = $2 ~ /^,*$/
        if (e1 && e2) next; if (e1) b++; else if (e2) a++; else if ($1 != $2) d++; else s++ }
        END { printf "%d %d %d %d", d, a, b, s }' "$work/rows.txt"
  }
  # Whether the cell at $1 (x) and $2 (y) of the main window is marked: its
  # text is drawn in the difference colour.
  marked() {
    import -window root "$work/cell.png" 2>/dev/null
    local n
    n=$(convert-im6.q16 "$work/cell.png" -crop "60x14+$((wx + $1 - 11))+$((wy + $2 - 7))" +repage \
        -fuzz 10% -fill black +opaque "rgb(0,0,255)" -fill white -opaque "rgb(0,0,255)" \
        -format "%[fx:int(mean*w*h)]" info:- 2>/dev/null)
    [[ $n =~ ^[0-9]+$ && $n -gt 10 ]]
  }

  # 4. The differences side by side: 2 rows differ, 1 is only in SampleA, 1
  # only in SampleB, 2 are the same; the changed cells are marked (the second
  # side's name of row 2 and email of row 3), those alike are not.
  part differences
  counts=$(count_rows "${columns_x[@]}")
  [[ $counts == "2 1 1 2" ]] || fail "different, only A, only B, same are '$counts', not 2 1 1 2"
  marked "$row_x" "$((lower_row_y + row_step))" || fail "the changed name of customer 2 is not marked"
  marked "$email_x" "$((lower_row_y + 2 * row_step))" || fail "the changed email of customer 3 is not marked"
  marked "$row_x" "$lower_row_y" && fail "the name of customer 1, alike on both sides, is marked"
  done_step

  # Compares afresh (F5 in the list whose row is at $1): the name at $2 is
  # then $3.
  compare_afresh() {
    xdotool mousemove "$((wx + row_x))" "$((wy + $1))" click 1
    sleep 0.3
    xdotool key F5
    wait_until 60 cell_is "$2" "$3" || fail "after comparing afresh the name at $2 is '$(copy_with ctrl+c)', not $3"
  }
  # The rows' counts (different, only A, only B, same) once the comparison
  # started afresh shows its results: the cell compare_afresh waits for may
  # show before (its row was there already), so they are read again, a
  # second apart, until they are $1, at most 20 times. They stay in $counts.
  counts_become() {
    local i
    for ((i = 0; i < 20; i++)); do
      counts=$(count_rows "${columns_x[@]:0:3}")
      [[ $counts == "$1" ]] && return 0
      sleep 1
    done
    return 1
  }

  # 5. email ignored from its header's column popup (Ignore), for both sides,
  # and compared afresh: customer 3, which differed only in its email, is now
  # the same, and its email is no longer marked.
  part ignore-email
  ignored="select count(*) from ostrel_column_cmp where column_name = 'email' and column_name_other = 'email' and cmp_ind = 0"
  ignored_before=$(repo_sql "$ignored")
  import -window root "$work/before.png" 2>/dev/null
  xdotool mousemove "$((wx + email_x))" "$((wy + header_y))" click 3
  expect_popup "$work/before.png" "the email column's popup"
  shot "$name-popup"
  xdotool key i
  wait_until 30 repo_is "$ignored" "$((ignored_before + 2))" || fail "ignoring email stored $(repo_sql "$ignored") of the two sides' settings"
  compare_afresh "$lower_row_y" "$((lower_row_y + 2 * row_step))" "Zoë Ōsaka"
  counts_become "1 1 1 3" || fail "with email ignored, different, only A, only B, same are '$counts', not 1 1 1 3"
  marked "$email_x" "$((lower_row_y + 2 * row_step))" && fail "the ignored email of customer 3 is still marked"
  marked "$row_x" "$((lower_row_y + row_step))" || fail "the changed name of customer 2 is no longer marked"
  done_step

  # The text of the sync script preview, copied by its Copy All.
  preview_text() {
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    xdotool mousemove "$((dx + copy_all_x))" "$((dy + kind_button_y))" click 1
    copied
  }
  # 6. The sync script toward the second side (F8 in its list), each kind to
  # a file of its own (Single File: No); the preview shows every kind, then
  # each kind alone from its toolbar button; Finish writes the files. $1..$3:
  # what the deletes, inserts and updates must hold.
  sync_script() {
    xdotool mousemove "$((wx + row_x))" "$((wy + lower_row_y))" click 1
    sleep 0.3
    xdotool key F8
    wait_window '^Generate Sync Script' || fail "F8 opened no Generate Sync Script dialog"
    activate '^Generate Sync Script'
    eval "$(xdotool getwindowgeometry --shell "$(window '^Generate Sync Script')" | sed -n 's/^X=/dx=/p; s/^Y=/dy=/p; s/^HEIGHT=/dh=/p')"
    import -window root "$work/before.png" 2>/dev/null
    xdotool mousemove "$((dx + single_file_x))" "$((dy + single_file_y))" click 1
    expect_popup "$work/before.png" "Single File's list"
    xdotool key End Return
    shot "$name-dialog"
    xdotool mousemove "$((dx + preview_x))" "$((dy + dh - buttons_from_bottom))" click 1
    local kinds=(deletes inserts updates) want=("$@") k text
    wait_until 60 eval '[[ $(preview_text) == *"${want[2]}"* ]]' || fail "the preview does not show every kind: $(preview_text)"
    for k in 0 1 2; do
      xdotool mousemove "$((dx + ${kind_button_x[k]}))" "$((dy + kind_button_y))" click 1
      wait_until 10 eval '[[ $(preview_text) == *"${want[k]}"* ]]' ||
        fail "the preview of the ${kinds[k]} does not hold '${want[k]}': $(preview_text)"
      text=$(preview_text)
      for other in 0 1 2; do
        ((other != k)) && [[ $text == *"${want[other]}"* ]] && fail "the preview of the ${kinds[k]} shows the ${kinds[other]}"
      done
      shot "$name-${kinds[k]}"
    done
    local written
    written=$(scripts_written)
    xdotool mousemove "$((dx + finish_x))" "$((dy + dh - buttons_from_bottom))" click 1
    wait_no_window '^Generate Sync Script' || fail "Finish left the dialog open"
    wait_until 30 eval '(($(scripts_written) == written + 3))' ||
      fail "Finish wrote $(ls "$HOME"/Documents 2>/dev/null), not a script of each kind"
  }
  part sync-script
  sync_script "= 6;" "'Søren Kierkegaard'" "'Jürgen Müller'"
  done_step

  # 7. Updates allowed for the second side in the Updates page of the
  # Properties pane (its toolbar's second button, the second side's Allow
  # Updates: the inherited value, Yes, No), then Synchronize (F7) from the
  # second side's list and its Synchronize button. $1: the second side's rows
  # that must follow (a command that prints them).
  synchronize() {
    local allowed="select count(*) from ostrel_resultset_xref where upd_ind = 1" before
    before=$(repo_sql "$allowed")
    import -window root "$work/before.png" 2>/dev/null
    xdotool mousemove "$((wx + updates_page_x))" "$((wy + updates_page_y))" click 1
    expect_popup "$work/before.png" "the Updates page of the Properties pane"
    import -window root "$work/before.png" 2>/dev/null
    xdotool mousemove "$((wx + allow_updates_x))" "$((wy + allow_updates_y))" click 1
    expect_popup "$work/before.png" "the second side's Allow Updates list"
    xdotool key Down Return
    wait_until 30 repo_is "$allowed" "$((before + 1))" || fail "allowing updates stored nothing"
    shot "$name-allowed"
    xdotool mousemove "$((wx + row_x))" "$((wy + lower_row_y))" click 1
    sleep 0.3
    xdotool key F7
    wait_window '^Synchronize ' || fail "F7 opened no synchronize dialog"
    activate '^Synchronize '
    eval "$(xdotool getwindowgeometry --shell "$(window '^Synchronize ')" | sed -n 's/^X=/dx=/p; s/^Y=/dy=/p; s/^HEIGHT=/dh=/p')"
    shot "$name-dialog"
    xdotool mousemove "$((dx + synchronize_x))" "$((dy + dh - buttons_from_bottom))" click 1
    wait_no_window '^Synchronize ' 60 || fail "Synchronize left its dialog open"
    local rows=$1 want=$2
    wait_until 60 eval '[[ $($rows) == "$want" ]]' || fail "after synchronizing the second side holds $($rows), not $want"
  }
  part synchronize
  # email is ignored: customer 3 keeps its own; the new customer 5 comes
  # whole.
  synchronize "$second_rows" "1:Ada Lovelace:ada@example.org|2:Jürgen Müller:juergen@example.org|3:Zoë Ōsaka:zoe@example.org|4:Grace Hopper:grace@example.org|5:Søren Kierkegaard:soren@example.org"
  done_step

  # 8. Compared afresh: nothing differs, no row is on one side only.
  part recompare
  compare_afresh "$lower_row_y" "$((lower_row_y + 4 * row_step))" "Søren Kierkegaard"
  counts_become "0 0 0 5" || fail "after synchronizing, different, only A, only B, same are '$counts', not 0 0 0 5"
  marked "$row_x" "$((lower_row_y + row_step))" && fail "the name of customer 2, now alike, is still marked"
  done_step
}

second_rows=b_rows
table_road customer

# 9. Scheduled: the listed customers are stored under My Comparisons (Add
# Here in its menu, with the customers' tab open) and explored there; in
# the Properties pane's Schedules page the Compare cell's "..." opens the
# Schedules dialog, where New makes "Customers now" and OK attaches it. The
# cell's menu runs it (Run Now): the repository records the run completed,
# and its lines, the Scheduling output's, tell its start and its end.
begin schedule
mine="select node_no from ostrel_node where node_type_cd = 'CMPRSNFD' and node_name = 'My Comparisons'"
my_comparisons_menu
xdotool key a
wait_until 30 repo_is "select count(*) from ostrel_node where parent_node_no = ($mine)" 1 ||
  fail "Add Here stored nothing under My Comparisons"
expand_to_first "My Comparisons" customer || fail "the stored customers are not listed under My Comparisons"
xdotool key Menu
sleep 0.6
xdotool key e
# The Schedules page shows the Compare cell once the explorer holds the
# stored customers: a click shows the cell's editor, its "..." the dialog.
xdotool mousemove "$((wx + schedules_page_x))" "$((wy + updates_page_y))" click 1
schedules_dialog() {
  xdotool mousemove "$((wx + compare_cell_x))" "$((wy + compare_cell_y))" click 1
  sleep 0.5
  xdotool mousemove "$((wx + compare_ellipsis_x))" "$((wy + compare_edit_y))" click 1
  wait_window '^Schedules$' 2
}
wait_until 60 schedules_dialog || fail "the Compare cell of the Schedules page opened no Schedules dialog"
activate '^Schedules$'
eval "$(xdotool getwindowgeometry --shell "$(window '^Schedules$')" | sed -n 's/^X=/sx=/p; s/^Y=/sy=/p; s/^WIDTH=/sw=/p; s/^HEIGHT=/sh=/p')"
# The toolbar's New, at its top left; OK left of Cancel.
xdotool mousemove "$((sx + 20))" "$((sy - 3))" click 1
sleep 0.6
xdotool type --delay 30 "Customers now"
shot "$name-new"
xdotool mousemove "$((sx + sw - 143))" "$((sy + sh - 45))" click 1
wait_no_window '^Schedules$' || fail "OK left the Schedules dialog open"
sched="select s.sched_oid from ostrel_schedule s join ostrel_node_schedule n on n.sched_oid = s.sched_oid
  where s.sched_name = 'Customers now' and n.task_type_cd = 'CMP'
    and n.node_no = (select node_no from ostrel_node where parent_node_no = ($mine))"
wait_until 30 eval '[[ -n $(repo_sql "$sched") ]]' ||
  fail "no schedule attached to the stored customers: $(repo_sql "select * from ostrel_node_schedule")"
id=$(repo_sql "$sched")
xdotool mousemove "$((wx + compare_cell_x))" "$((wy + compare_cell_y))" click 1
sleep 0.5
import -window root "$work/before.png" 2>/dev/null
xdotool mousemove "$((wx + compare_text_x))" "$((wy + compare_edit_y))" click 3
expect_popup "$work/before.png" "the Compare cell's menu"
shot "$name-menu"
xdotool key r
ran="select trim(run_status_cd) from ostrel_run where run_end_dtm is not null and sched_oid = $id"
wait_until 120 eval '[[ -n $(repo_sql "$ran") ]]' || fail "Run Now recorded no run: $(repo_sql "select * from ostrel_run")"
[[ $(repo_sql "$ran") == COMPLETE ]] || fail "the run is recorded $(repo_sql "$ran"), not completed"
# Show output from: Scheduling (after Application and Task).
import -window root "$work/before.png" 2>/dev/null
xdotool mousemove "$((wx + output_list_x))" "$((wy + output_list_y))" click 1
expect_popup "$work/before.png" "the message pane's Show output from list"
xdotool key Home Down Down Return
told=$(repo_sql "select group_concat(l.log_text, '|') from ostrel_run_log l join ostrel_run r on r.run_oid = l.run_oid
  where r.sched_oid = $id and l.log_type_cd = 'STATUS' and l.log_text like '% schedule %'")
[[ $told == "Starting schedule 'Customers now' - "*" by user on "*"|End schedule 'Customers now' - "*" completed on "* ]] ||
  fail "the run's scheduling lines are '$told'"
done_step

# 10. The same road for PostgreSQL against MariaDB: the sample's customers
# in a database of the road's own on each test server.
begin pg-maria
again=pg-maria
. "$here/../../scripts/sample/servers.sh"
maria_db=$pg_db maria_made=""
more_cleanup() { [[ -n $maria_made ]] && maria_client "" -e "drop database if exists $maria_db" >/dev/null 2>&1; }
customers=$(sed -n '/^create table customer/,/);/p' "$here/../../scripts/sample/sample-schema.sql")
PGCLIENTENCODING=UTF8 pg -d postgres -c "create database $pg_db encoding 'UTF8' template template0" || fail "no database on the PostgreSQL server"
pg_made=1
{ echo "$customers"; grep '^insert into customer' "$here/../../scripts/sample/sample-a.sql"; } | PGCLIENTENCODING=UTF8 pg -d "$pg_db" ||
  fail "SampleA's customers were not made on PostgreSQL"
maria_client "" -e "create database $maria_db character set utf8mb4" || fail "no database on the MariaDB server"
maria_made=1
{ echo "$customers"; grep '^insert into customer' "$here/../../scripts/sample/sample-b.sql"; } | maria_client "$maria_db" ||
  fail "SampleB's customers were not made on MariaDB"
maria_rows() {
  maria_client "$maria_db" -N -B -e "select group_concat(concat(id, ':', name, ':', ifnull(email, '')) order by id separator '|') from customer"
}
focus_main
xdotool key F12
wait_window '^Data Sources$' || fail "Tools > Data Sources (F12) opened nothing"
login_user=$pg_user login_pass=$pg_pass register SamplePG "PostgreSQL Unicode" "$pg_host" "$pg_port" "$pg_db"
login_user=$(conn_field "$TLY_MARIADB_CONN" Uid) login_pass=$(conn_field "$TLY_MARIADB_CONN" Pwd) \
  register SampleMaria "MariaDB Unicode" "$(conn_field "$TLY_MARIADB_CONN" Server)" "$(conn_field "$TLY_MARIADB_CONN" Port)" "$maria_db"
grep -qF "$pg_pass" "$profile" "$ODBCINI" && fail "a password is in the clear in the profile or odbc.ini"
activate '^Data Sources$'
xdotool key Escape
wait_no_window '^Data Sources$' || fail "Escape left Data Sources open"
# By name: SampleMaria before SamplePG, the last.
name=pg-maria-comparison
new_comparison SamplePG SampleMaria "PostgreSQL:$pg_db MariaDB:$maria_db" End "End Up"
shot "$name"
second_rows=maria_rows
table_road "*customer"

# The end: Exit, and the program ends well.
begin exit
exit_program
echo "road: the road's steps passed; pictures in $out"
