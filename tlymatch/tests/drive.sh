#!/usr/bin/env bash
# Drives the real window program as a person does: `tlymatch --window` with a
# fresh HOME, on a virtual display of its own with a window manager, and only
# real input (xdotool keys and clicks). A picture is saved after every step
# (OUT/drive-NN-step.png), and after each step the program's output, its
# windows and its repository are checked.
#
#   drive.sh TLYMATCH OUT
#
# A new user's way through: every menu, the tree's context menu, renaming,
# an SQLite and a PostgreSQL data source made in the program's own DSN
# editor and tested (a wrong password first), a comparison of the two with
# its tables listed, its customers brought in line by a generated script and
# by synchronizing, a folder made, renamed and deleted, Options, and a
# second start that finds everything kept. Texts the window shows are read
# back through the clipboard, as a person would copy them.
#
# Fails on a crash, a sanitizer report, a toolkit assertion, an error in the
# Messages pane that no step provoked, a question that is never shown or a
# step that does not take. Without the tools (Xvfb, openbox, xdotool, xclip,
# ImageMagick, psql) or the test run's PostgreSQL server (TLY_PG_CONN) it is
# skipped (77), under CI=true it fails.
set -uo pipefail

me=drive
prog=$1
out=$2
mkdir -p "$out"
rm -f "$out"/drive-*.png "$out"/drive-*.log
# shellcheck source=tlymatch/tests/drivelib.sh
. "$(dirname "${BASH_SOURCE[0]}")/drivelib.sh"
need_tools Xvfb openbox xdotool xclip import compare sqlite3 odbcinst psql
need_pg
start_display
new_user
# The same two tables on both sides; a new user has no data source yet.
tables="create table customer (id integer primary key, name varchar(20));
  create table invoice (id integer primary key, total numeric(10,2));
  insert into customer values (1, 'Ann'), (2, 'Bob');"
sqlite3 "$work/a.db" "$tables" || exit 1
pg -d postgres -c "create database $pg_db" || { echo "drive: no database on the PostgreSQL server" >&2; exit 1; }
pg_made=1
pg -d "$pg_db" -c "$tables" || exit 1
# The server's customers differ from the file's: one name changed, one row
# gone, one row more.
pg -d "$pg_db" -c "update customer set name = 'Anne' where id = 1; delete from customer where id = 2;
  insert into customer values (3, 'Cy')" || exit 1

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
xdotool windowactivate --sync "$(window '^New Data Source$')"
xdotool key Return
wait_window '^Data Source$' || fail "the question about the missing DSN was not shown"
done_step
xdotool key Return
wait_no_window '^Data Source$' || fail "the question stayed after its answer"

# 6. An SQLite data source made in the program's own DSN editor, from the
# data-source dialog, and its connection tested: the dialog takes the
# tested data source's name as its title.
begin dsn-sqlite
make_dsn DriveA SQLite3 "$work/a.db"
dsn_has DriveA "Database=$work/a.db" || fail "odbc.ini names another file for DriveA: $(dsn_lines DriveA)"
done_step
begin test-sqlite
activate '^New Data Source$'
xdotool key ctrl+t
wait_window '^DriveA$' 60 || fail "testing DriveA showed no success"
profile_has 'DSN=str:DriveA' || fail "the tested data source was not stored"
done_step
activate '^DriveA$'
xdotool key Return
wait_no_window '^DriveA$' || fail "the data-source dialog stayed open after OK"

# 7. A PostgreSQL data source; a wrong password first: the driver's reason
# is shown, and nothing is stored. The right one then connects.
begin dsn-postgresql
activate '^New DBMS Comparison$'
xdotool key ctrl+n
wait_window '^New Data Source$' || fail "New... opened no data-source dialog"
make_dsn DrivePG "PostgreSQL Unicode" "$pg_host" "$pg_port" "$pg_db"
dsn_has DrivePG "Port=$pg_port" && dsn_has DrivePG "Database=$pg_db" ||
  fail "odbc.ini holds another DrivePG: $(dsn_lines DrivePG)"
done_step
begin test-wrong-password
allowed_errors='password authentication failed'
# The name has the focus once the DSN is chosen: the login follows it.
activate '^New Data Source$'
xdotool key Tab
xdotool type --delay 20 "$pg_user"
xdotool key Tab
xdotool type --delay 20 "not-$RANDOM"
xdotool key ctrl+t
wait_window '^Test Connection$' 60 || fail "a failed test showed no message"
done_step
text=$(box_text '^Test Connection$')
[[ $text == *"password authentication failed"* ]] || fail "the failed test showed not the driver's reason: '$text'"
xdotool key Escape
wait_no_window '^Test Connection$' || fail "the message stayed after its answer"
profile_has 'DSN=str:DrivePG' && fail "a data source that did not connect was stored"
begin test-right-password
activate '^New Data Source$'
xdotool key ctrl+a
xdotool type --delay 5 "$pg_pass"
xdotool key ctrl+t
wait_window '^DrivePG$' 60 || fail "testing DrivePG showed no success"
profile_has 'DSN=str:DrivePG' || fail "the tested data source was not stored"
# The password is kept sealed, never in the clear.
grep -qF "$pg_pass" "$profile" "$ODBCINI" && fail "the password is in the clear in the profile or odbc.ini"
done_step
activate '^DrivePG$'
xdotool key Return
wait_no_window '^DrivePG$' || fail "the data-source dialog stayed open after OK"

# 8. The comparison of the two: each drop-down chosen with the keys (the
# connected data sources lead its list, then all of them by name), each
# side connected, OK.
begin comparison
activate '^New DBMS Comparison$'
n=$(connects DrivePG)
xdotool key Tab Tab Tab End
wait_until 60 more_connects DrivePG "$n" || fail "the first side did not connect"
# The second in its popup list: the keys move through it, Return chooses.
n=$(connects DriveA)
import -window root "$work/before.png" 2>/dev/null
xdotool key Tab alt+Down
expect_popup "$work/before.png" "the second drop-down"
shot "$name-list"
xdotool key End Up Return
wait_until 60 more_connects DriveA "$n" || fail "the second side did not connect to DriveA"
shot "$name-chosen"
xdotool key Return
wait_no_window '^New DBMS Comparison$' 60 || fail "OK did not close the new-comparison dialog"
sides="select group_concat(d.dbms_name || ':' || d.database_name, ' ') from
  (select d.dbms_name, d.database_name from ostrel_ds_xref x join ostrel_data_source d on d.ds_oid = x.ds_oid
   order by d.dbms_name) d"
wait_until 60 repo_is "$sides" "PostgreSQL:$pg_db SQLite:$work/a.db" ||
  fail "the repository holds other sides: $(repo_sql "$sides")"
folders="select group_concat(node_name, ',') from (select node_name from ostrel_node
  where parent_node_no = (select node_no from ostrel_node where node_type_cd = 'CMPRSNRT') order by node_no)"
wait_until 60 repo_is "$folders" "Tables,Views,My Comparisons" || fail "the new root has $(repo_sql "$folders")"
done_step

# 9. Its Tables expanded: the program goes on and lists both tables.
begin tables
focus_tree
text=$(copy_selected)
[[ $text == Tables ]] || fail "Tables of the new comparison is not selected ('$text')"
# Each item names the table with the schema of each side (PostgreSQL's
# public, none on SQLite).
expand_to_first Tables "*.customer" || fail "the tables were not listed"
check_output
text=$(copy_with Down ctrl+c)
[[ $text == *.invoice ]] || fail "the second table listed is '$text'"
done_step

# 9b. The customers opened with Enter: the two sides' rows show side by
# side in a tab of their own (the server's above, the file's below); a
# click on a side's first name and Copy give that side's value.
begin table-rows
xdotool key Up
sleep 0.3
text=$(copy_with ctrl+c)
[[ $text == *.customer ]] || fail "the customers are not selected ('$text')"
import -window root "$work/before.png" 2>/dev/null
xdotool key Return
expect_popup "$work/before.png" "the customers' comparison"
eval "$(xdotool getwindowgeometry --shell "$(main_window)" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p')"
# Where the clicks land, relative to the main window's position (as in
# road.sh): the lower list's first row, each row below the one before.
lower_row_y=362
row_step=19
first_name() {
  xdotool mousemove "$((wx + 344))" "$((wy + $1))" click 1
  sleep 0.3
  [[ $(copy_with ctrl+c) == "$2" ]]
}
wait_until 30 first_name 171 Anne || fail "the server's first name is not shown: '$(copy_with ctrl+c)'"
wait_until 30 first_name "$lower_row_y" Ann || fail "the file's first name is not shown: '$(copy_with ctrl+c)'"
done_step

# 9c. The list's context menu on a right click, and the column popup of the
# name's header: Ignore name is stored for both sides.
begin list-menu
import -window root "$work/before.png" 2>/dev/null
xdotool mousemove "$((wx + 344))" "$((wy + 171))" click 3
expect_popup "$work/before.png" "the customers' context menu"
done_step
xdotool key Escape
sleep 0.4
begin ignore-name
import -window root "$work/before.png" 2>/dev/null
xdotool mousemove "$((wx + 344))" "$((wy + 135))" click 3
expect_popup "$work/before.png" "the name column's popup"
shot "$name-popup"
xdotool key i
ignored="select count(*) from ostrel_column_cmp where column_name = 'name' and column_name_other = 'name' and cmp_ind = 0"
wait_until 30 repo_is "$ignored" 2 || fail "ignoring name stored $(repo_sql "$ignored") of the two sides' settings"
done_step

# 9d. The file brought in line with the server by a script: Generate Sync
# Script (F8) from the file's list, Finish; the script inserts Cy and
# deletes Bob (the names are ignored), and run on the file it leaves the
# file's customers those of the server.
begin sync-script
xdotool mousemove "$((wx + 344))" "$((wy + lower_row_y))" click 1
sleep 0.3
xdotool key F8
wait_window '^Generate Sync Script' || fail "F8 opened no Generate Sync Script dialog"
activate '^Generate Sync Script'
shot "$name-dialog"
eval "$(xdotool getwindowgeometry --shell "$(window '^Generate Sync Script')" | sed -n 's/^X=/dx=/p; s/^Y=/dy=/p; s/^HEIGHT=/dh=/p')"
xdotool mousemove "$((dx + 131))" "$((dy + dh - 44))" click 1
wait_no_window '^Generate Sync Script' || fail "Finish left the dialog open"
script_file() { ls "$HOME"/Documents/*customer*.sql 2>/dev/null | head -1; }
wait_until 30 script_file || fail "no sync script was written in $HOME/Documents"
script=$(script_file)
grep -q "'Cy'" "$script" && grep -Eq "^id = 2;" "$script" || fail "the script does not insert Cy and delete Bob: $(cat "$script")"
sqlite3 "$work/a.db" < "$script" || fail "the script did not run on the file"
# The file holds the server's customers (the names are ignored).
in_line() { [[ $(sqlite3 "$work/a.db" "select group_concat(id) from (select id from customer order by id)") == "1,3" ]]; }
file_rows() { sqlite3 "$work/a.db" "select group_concat(id || ':' || name) from customer"; }
in_line || fail "the file's customers are $(file_rows)"
# Compared afresh (F5 reads both sides again): the file's second row is now
# Cy, beside the server's.
compare_afresh() {
  xdotool mousemove "$((wx + 344))" "$((wy + lower_row_y))" click 1
  sleep 0.3
  xdotool key F5
  wait_until 30 first_name "$1" "$2" || fail "after the recompare the file's second customer is '$(copy_with ctrl+c)'"
}
compare_afresh "$((lower_row_y + row_step))" Cy
done_step

# 9e. The file brought in line by synchronizing: the file's customers
# change again (Cy gone, Dee new) and are compared afresh; updates are
# allowed for the file's side in the Updates page of the Properties pane by
# clicks (its toolbar's second button, the second side's Allow Updates);
# Synchronize (F7) from the file's list, an error limit typed into its
# dialog and its Synchronize button clicked; compared afresh, the file
# holds the server's customers, with its own names (they are ignored).
begin synchronize
sqlite3 "$work/a.db" "delete from customer where id = 3; insert into customer values (4, 'Dee')" || exit 1
compare_afresh "$((lower_row_y + 2 * row_step))" Dee
allowed="select count(*) from ostrel_resultset_xref where upd_ind = 1"
before_allowed=$(repo_sql "$allowed")
import -window root "$work/before.png" 2>/dev/null
xdotool mousemove "$((wx + 970))" "$((wy + 83))" click 1
expect_popup "$work/before.png" "the Updates page of the Properties pane"
shot "$name-updates"
# A click on the value opens its list.
import -window root "$work/before.png" 2>/dev/null
xdotool mousemove "$((wx + 1058))" "$((wy + 173))" click 1
expect_popup "$work/before.png" "the file side's Allow Updates list"
shot "$name-allow"
# Its entries: the inherited value, Yes, No.
xdotool key Down Return
wait_until 30 repo_is "$allowed" "$((before_allowed + 1))" || fail "allowing updates stored nothing"
xdotool mousemove "$((wx + 344))" "$((wy + lower_row_y))" click 1
sleep 0.3
xdotool key F7
wait_window '^Synchronize ' || fail "F7 opened no synchronize dialog"
activate '^Synchronize '
eval "$(xdotool getwindowgeometry --shell "$(window '^Synchronize ')" | sed -n 's/^X=/dx=/p; s/^Y=/dy=/p; s/^WIDTH=/dw=/p; s/^HEIGHT=/dh=/p')"
# The Error Limit's edit, its text replaced.
xdotool mousemove "$((dx + 300))" "$((dy + 201))" click 1
sleep 0.3
xdotool key End shift+Home
xdotool type --delay 30 "5"
sleep 0.3
shot "$name-dialog"
xdotool mousemove "$((dx + 238))" "$((dy + dh - 44))" click 1
wait_no_window '^Synchronize ' || fail "Synchronize left its dialog open"
wait_until 30 in_line || fail "the file's customers are $(file_rows)"
# The names are ignored: the file keeps its own.
[[ $(file_rows) == "1:Ann,3:Cy" ]] || fail "synchronizing wrote an ignored column: the file holds $(file_rows)"
compare_afresh "$((lower_row_y + row_step))" Cy
done_step

# 9f. A schedule made in Tools > Schedules: New, a name, OK; it is stored
# as a daily schedule.
begin schedule
focus_main
xdotool key alt+t
sleep 0.6
xdotool key s
wait_window '^Schedules$' || fail "Tools > Schedules opened nothing"
activate '^Schedules$'
eval "$(xdotool getwindowgeometry --shell "$(window '^Schedules$')" | sed -n 's/^X=/sx=/p; s/^Y=/sy=/p; s/^WIDTH=/sw=/p; s/^HEIGHT=/sh=/p')"
# The toolbar's New, at its top left (the position xdotool reports lies a
# little below the top of the dialog's client area).
xdotool mousemove "$((sx + 20))" "$((sy - 3))" click 1
sleep 0.6
xdotool type --delay 30 "Nightly"
shot "$name-new"
xdotool mousemove "$((sx + sw - 143))" "$((sy + sh - 45))" click 1
wait_no_window '^Schedules$' || fail "OK left the Schedules dialog open"
wait_until 30 repo_is "select group_concat(sched_name || ':' || sched_type_cd) from ostrel_schedule" "Nightly:DLY" ||
  fail "the schedules stored are $(repo_sql "select group_concat(sched_name) from ostrel_schedule")"
done_step

# 10. A folder made under My Comparisons, named as it is made, renamed
# (F2) and deleted (Delete, answering the question); the repository
# follows each step.
begin folder
folder_named() { repo_is "select count(*) from ostrel_node where node_type_cd = 'CMPRSNFD' and node_name = '$1'
  and parent_node_no = (select node_no from ostrel_node where node_name = 'My Comparisons')" 1; }
# The customers' list had the keyboard: the menu's tree takes it back.
my_comparisons_menu
xdotool key f
wait_until 30 folder_named "New Folder" || fail "New Folder made no folder"
xdotool type --delay 20 "Drive Folder"
xdotool key Return
wait_until 30 folder_named "Drive Folder" || fail "the new folder's name was not stored"
done_step
begin folder-rename
xdotool key F2
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "Kept Folder"
xdotool key Return
wait_until 30 folder_named "Kept Folder" || fail "the folder's new name was not stored"
done_step
begin folder-delete
xdotool key Delete
wait_window '^Delete item$' || fail "Delete asked no question"
done_step
activate '^Delete item$'
xdotool key alt+y
wait_no_window '^Delete item$' || fail "the question stayed after its answer"
wait_until 30 repo_is "select count(*) from ostrel_node where node_type_cd = 'CMPRSNFD' and node_name like '%Folder'" 0 ||
  fail "the deleted folder is still in the repository"
check_output

# 11. Options opens, and closes again.
begin options
focus_main
xdotool key alt+t
sleep 0.4
xdotool key o
wait_window 'Options' || fail "Tools > Options opened nothing"
done_step
xdotool key Escape
wait_no_window 'Options' || fail "Options stayed open"

# 12. Exit, and a second start finds everything kept.
begin exit
exit_program

begin restart
allowed_errors='^$'
"$prog" --window >"$work/out.log" 2>"$work/err.log" &
app=$!
wait_window '^Tallymatch$' 60 || fail "no main window on the second start"
wait_output "Ready" 120 || fail "the workspace did not open on the second start"
grep -qx 'Name=str:Drive Space' "$profile" || fail "the renamed workspace was not kept"
window '^Tallymatch$' >/dev/null || fail "no window"
# The data sources, the comparison and its folders are kept; the deleted
# folder stays deleted.
for dsn in DriveA DrivePG; do
  profile_has "DSN=str:$dsn" || fail "the data source $dsn was not kept"
  dsn_has "$dsn" "Port=$pg_port" || dsn_has "$dsn" "Database=$work/a.db" || fail "odbc.ini lost $dsn"
done
repo_is "$sides" "PostgreSQL:$pg_db SQLite:$work/a.db" || fail "the comparison's sides were not kept"
repo_is "$folders" "Tables,Views,My Comparisons" || fail "the comparison's folders were not kept"
repo_is "select count(*) from ostrel_node where node_name like '%Folder'" 0 || fail "the deleted folder came back"
# The tree shows the comparison again, selected: opened, its Tables list
# the tables again. A click on the tree's empty part below its items gives
# it the keyboard.
focus_tree
# The root opens as it is expanded (its sides connect first).
xdotool key Right
down_to_first "DrivePG / DriveA" Tables || fail "the comparison did not open again"
# Its Tables list the tables again.
expand_to_first Tables "*.customer" || fail "the tables were not listed again"
done_step
focus_main
xdotool key ctrl+shift+F4
for ((i = 0; i < 300; i++)); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app"
status=$?
app=""
[[ $status -eq 0 ]] || { echo "drive: exit status $status on the second exit" >&2; cat "$work/err.log" >&2; exit 1; }
[[ -z $(unexpected_errors) ]] || { cat "$work/err.log" >&2; echo "drive: errors no step provoked" >&2; exit 1; }
echo "drive: $step steps passed; pictures in $out"
