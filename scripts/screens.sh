#!/usr/bin/env bash
# Pictures of every window, dialog and control the program has, each in a
# representative state, for a person to look at: screens/<name>-96.png, and
# screens/<name>-192.png for windows that follow the display's scale. The
# list of windows is tlymatch/screens/screenlist.cpp (one line a window).
# The main window and the workspace tree show the sample's workspace, set up
# afresh by the tlysample next to the program (without it, a tree of rows
# held in memory).
#
#   scripts/screens.sh [--build DIR] [--program PATH] [--out DIR] [--sample DIR] [--scale 1|2] [NAME...]
#   scripts/screens.sh --program PATH --make-sample DIR
#
# --make-sample sets the sample up in DIR with the tlysample next to the
# program, and ends; --sample takes the main window on a sample set up so
# (the test run sets it up beside the other tests, not while it holds the
# display). --scale takes one scale only (GDK_SCALE 1: the -96 pictures, 2:
# the -192 ones), so that the two can be taken side by side, each on a
# display and a sample of its own.
#
# Without --program it builds tlyscreens in DIR (default build/, set up as
# scripts/test.sh sets it up when it does not exist yet). Without a display it
# starts a virtual one. The status is non-zero when a picture could not be
# taken.
set -euo pipefail
# A GTK critical message aborts the program that takes the pictures, as in
# the window tests (cmake/tly_gui_run.sh), unless the caller sets G_DEBUG.
export G_DEBUG=${G_DEBUG-fatal-criticals}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
program=""
out="$root/screens"
names=()
sample=""
make_sample=""
scales=(1 2)
while [[ $# -gt 0 ]]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --make-sample) make_sample=$2; shift 2 ;;
    --scale)
      [[ $2 == 1 || $2 == 2 ]] || { echo "screens: --scale takes 1 or 2, not '$2'" >&2; exit 2; }
      scales=("$2"); shift 2 ;;
    -h|--help) sed -n '2,23p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done

if [[ -z $program ]]; then
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DTLY_SANITIZE=ON -DTLY_TESTS=ON -DTLY_BENCHMARKS=ON
  fi
  ninja -C "$build" tlyscreens tlysample
  program="$build/tlymatch/tlyscreens"
fi

# A sanitized build keeps to the test run's settings; the toolkit's own
# lasting allocations are listed in lsan.supp.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export NO_AT_BRIDGE=${NO_AT_BRIDGE:-1}
mkdir -p "$out"

# set_up_sample DIR: the sample's databases and set-up in DIR.
set_up_sample() {
  local dir=$1 bin
  bin="$(dirname "$program")/tlysample"
  mkdir -p "$dir"
  if ! (export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
        unset DISPLAY WAYLAND_DISPLAY
        mkdir -p "$HOME"
        bash "$root/scripts/sample/make-sample.sh" "$dir" && "$bin" setup "$dir") > "$dir/setup.log" 2>&1; then
    echo "screens: the sample could not be set up:" >&2
    cat "$dir/setup.log" >&2
    exit 1
  fi
}
if [[ -n $make_sample ]]; then
  [[ $make_sample == /* ]] || make_sample="$PWD/$make_sample"
  rm -rf "$make_sample"
  set_up_sample "$make_sample"
  exit 0
fi

take() {
  # The data views are taken on the sample only.
  local plain=() n
  for n in "${names[@]}"; do [[ " ${sample_names[*]} " == *" $n "* ]] || plain+=("$n"); done
  if (( ${#names[@]} == 0 || ${#plain[@]} > 0 )); then
    local scale
    for scale in "${scales[@]}"; do GDK_SCALE=$scale "$program" "$out" "${plain[@]}"; done
  fi
  # The main window and its tree again, on the sample, in runs of their own
  # (a run reads one profile's data sources). A program opens the sample's
  # window once and takes the pictures that can follow one another in it;
  # it leaves the others (TLYSCREENS_REST) to the next program.
  if [[ -n ${sample:-} && ${#sample_names[@]} -gt 0 ]]; then
    # Both scales start on the sample as it was set up: what the first
    # scale's pictures store in it (a where clause, a script, a query pair)
    # is taken away before the second.
    local scale failed=0 kept rest_file status n
    local -a rest next missing
    kept=$(mktemp -d /tmp/tlyscreens-kept.XXXXXX)
    rest_file="$kept.rest"
    cp -a "$sample/." "$kept/"
    for scale in "${scales[@]}"; do
      [[ $scale == "${scales[0]}" ]] || { find "$sample" -mindepth 1 -delete && cp -a "$kept/." "$sample/"; }
      rest=("${sample_names[@]}")
      while (( ${#rest[@]} > 0 )); do
        : > "$rest_file"
        status=0
        (export TLYSCREENS_SAMPLE=$sample HOME="$sample/home" XDG_CONFIG_HOME="$sample/config" \
           XDG_DATA_HOME="$sample/data" TLYSCREENS_REST=$rest_file
         GDK_SCALE=$scale "$program" "$out" "${rest[@]}") || status=$?
        mapfile -t next < "$rest_file"
        if (( status != 0 )); then
          failed=1
          # A program that ended before it handed the rest on: the pictures
          # it did not get to are named.
          if (( ${#next[@]} == 0 )); then
            missing=()
            for n in "${rest[@]}"; do
              grep -qxF -e "$n (scale $scale)" <(cut -d' ' -f2- "$TLYSCREENS_TIMES") || missing+=("$n")
            done
            (( ${#missing[@]} == 0 )) || echo "screens: not taken at scale $scale (the program ended with status $status): ${missing[*]}" >&2
          fi
        fi
        if (( ${#next[@]} >= ${#rest[@]} )); then
          echo "screens: ${rest[0]}: no program of the run could take it" >&2
          failed=1
          break
        fi
        rest=("${next[@]}")
      done
    done
    rm -rf "$kept" "$rest_file"
    return $failed
  fi
}
if [[ -z ${DISPLAY:-} ]]; then
  # Again on a virtual display of its own. At twice the scale the windows
  # take twice the pixels: the display is twice as large, so that the main
  # window is not held to the display's size (its pages squeezed) there.
  screen=1280x1024x24
  [[ " ${scales[*]} " == *" 2 "* ]] && screen=2560x2048x24
  exec xvfb-run -a -s "-screen 0 $screen -nolisten tcp" \
    bash "$0" --program "$program" --out "$out" ${sample:+--sample "$sample"} \
      $( (( ${#scales[@]} == 1 )) && echo --scale "${scales[0]}") "${names[@]}"
fi
# The main window and its tree are taken as a user of the sample finds them:
# the sample's databases and set-up (its own home, profile and data folders)
# made with the tlysample next to the program, its repository read by the
# window.
sample_bin="$(dirname "$program")/tlysample"
# They are taken in this order: the dialogs over one view next to one
# another (a picture that stores something in the sample stays where the
# later ones expect it).
sample_names=(workspace-tree main-window cmpview-comparing cmpview-compared cmpview-filtered sql-whereclause
              cmpview-settings cmpview-matchtool
              dialog-saveupdatesas dialog-saveupdatesas-preview-deletes dialog-saveupdatesas-preview-inserts
              dialog-saveupdatesas-preview-updates cmpview-syncitem-side1 cmpview-syncitem-side2
              cmpview-properties-updates cmpview-properties-advanced cmpview-properties-rows
              cmptree-items cmptree-comparing cmptree-compared cmptree-grid cmpobjanc-folder-itemmenu cmpobjanc-folder-scripts
              itemscript-run dialog-itemscript dialog-scriptas-xml dialog-scriptas-create schobj-grid-many foldersync-wizard-begin
              foldersync-wizard-settings foldersyncscript-wizard-begin foldersyncscript-wizard-settings
              cmpproc-text cmpquery-data cmptable-scriptas-menu cmptable-data-drag cmptable-columns cmptable-fkout
              cmptable-pk cmptable-fkin cmptable-index
              cmpobjanc-table-filteron cmpobjanc-table-toolbarmenu cmpview-columnpopup
              cmpview-rowfiltermenu cmpfolder-list cmproot-datatypes)
sample_names+=(cmpview-pairtip)
# The sequence pair needs the test run's PostgreSQL and MariaDB.
[[ -n ${TLY_PG_CONN:-} && -n ${TLY_MARIADB_CONN:-} ]] && sample_names+=(cmpseq-detail)
if (( ${#names[@]} > 0 )); then
  asked=()
  for n in "${names[@]}"; do [[ " ${sample_names[*]} " == *" $n "* ]] && asked+=("$n"); done
  sample_names=("${asked[@]}")
fi
wants_sample=$(( ${#sample_names[@]} > 0 ))
(( wants_sample )) || sample=""
# The sample's folders are given to the program as its home and profile
# folders, which must be absolute.
[[ -z $sample || $sample == /* ]] || sample="$PWD/$sample"
if (( wants_sample )) && [[ -z $sample && -x $sample_bin ]]; then
  sample=$(mktemp -d /tmp/tlyscreens-sample.XXXXXX)
  trap 'rm -rf "$sample"' EXIT
  set_up_sample "$sample"
fi
# Each picture's time goes to a list; the slowest are shown at the end, so
# that a picture that grows slow is seen where it starts.
# One scale taken alone keeps a list of its own (the other may be taken
# beside it into the same folder).
times_name=times.txt
(( ${#scales[@]} == 1 )) && times_name="times-${scales[0]}x.txt"
export TLYSCREENS_TIMES=${TLYSCREENS_TIMES:-$out/$times_name}
: > "$TLYSCREENS_TIMES"
take
echo "screens: pictures in $out; the slowest (seconds):"
sort -rn "$TLYSCREENS_TIMES" | head -10 | sed 's/^/  /' || true
awk '{ s += $1 } END { printf "screens: %d pictures in %.0f s\n", NR, s }' "$TLYSCREENS_TIMES"
